/*
 * Declares a view over a sliding joint record, made of static descriptors shared by all instances
 * and accessors that combine them with the instance's address. The descriptors start as null and
 * are filled by initializeType, which the constructor and staticType both call.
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

// A sliding joint with its travel limits, motor and axis.
class JomSlidingJoint : public JomJoint {
public:
    // Being inline static, this is one variable for the whole program, however many sources
    // include the header.
    inline static ::jom::core::ComposedType* JOM_SLIDING_JOINT = nullptr;
    inline static ::jom::core::JomField* limit = nullptr;
    inline static ::jom::core::JomField* motor = nullptr;
    inline static ::jom::core::JomField* lower = nullptr;
    inline static ::jom::core::JomField* upper = nullptr;
    inline static ::jom::core::JomField* force = nullptr;
    inline static ::jom::core::JomField* speed = nullptr;
    inline static ::jom::core::JomField* x = nullptr;
    inline static ::jom::core::JomField* y = nullptr;

    explicit JomSlidingJoint(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Called through a JomJoint reference, this still reserves a record large enough for the
    // sliding joint's fields.
    void allocateNew() override;

    bool getLimit() const;
    void setLimit(bool value);
    bool getMotor() const;
    void setMotor(bool value);
    double getLower() const;
    void setLower(double value);
    double getUpper() const;
    void setUpper(double value);
    double getForce() const;
    void setForce(double value);
    double getSpeed() const;
    void setSpeed(double value);
    double getX() const;
    void setX(double value);
    double getY() const;
    void setY(double value);

    // Static functions are not virtual: this one hides JomJoint's function of the same name, and
    // its definition calls that one explicitly.
    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomSlidingJoint>>
    new_JomSlidingJoint_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::physics
