/*
 * Declares a view over a stick joint record, adding two numeric fields to what JomJoint provides.
 * Type and field descriptors are static, while the address they are applied to belongs to the
 * instance.
 */
#pragma once

#include "com/vantrel/io/jom/scene/physics/JomJoint.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene::physics {

// A stick joint with its spring's damping ratio and frequency.
class JomStickJoint : public JomJoint {
public:
    inline static ::jom::core::ComposedType* JOM_STICK_JOINT = nullptr;
    // Null until initializeType runs. It describes where the value lies in a record and does not
    // hold the value itself.
    inline static ::jom::core::JomField* damping = nullptr;
    inline static ::jom::core::JomField* frequency = nullptr;

    explicit JomStickJoint(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    void allocateNew() override;

    double getDamping() const;
    void setDamping(double value);
    double getFrequency() const;
    void setFrequency(double value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomStickJoint>>
    new_JomStickJoint_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::physics
