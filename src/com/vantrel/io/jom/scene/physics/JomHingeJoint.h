/*
 * Declares the view of a hinge joint, which adds limit and motor settings to a general JomJoint.
 * The static members describe the record's layout for all instances, while the address of the
 * current record belongs to each view.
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

// A hinge joint with its angle limits and motor.
class JomHingeJoint : public JomJoint {
public:
    inline static ::jom::core::ComposedType* JOM_HINGE_JOINT = nullptr;
    // A yes or no value; the bounds themselves are in lower and upper.
    inline static ::jom::core::JomField* limit = nullptr;
    inline static ::jom::core::JomField* motor = nullptr;
    inline static ::jom::core::JomField* lower = nullptr;
    inline static ::jom::core::JomField* upper = nullptr;
    inline static ::jom::core::JomField* torque = nullptr;
    inline static ::jom::core::JomField* speed = nullptr;

    // Ensures that the field pointers are set before an accessor can use them.
    explicit JomHingeJoint(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Reserves room for the hinge's fields as well, even when called through a JomJoint reference.
    void allocateNew() override;

    bool getLimit() const;
    void setLimit(bool value);
    bool getMotor() const;
    void setMotor(bool value);
    double getLower() const;
    void setLower(double value);
    double getUpper() const;
    void setUpper(double value);
    double getTorque() const;
    void setTorque(double value);
    double getSpeed() const;
    void setSpeed(double value);

    // Hides the parent's static method of the same name and calls it first.
    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomHingeJoint>>
    new_JomHingeJoint_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::physics
