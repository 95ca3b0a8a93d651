#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene::physics {

// The common part of a scene's joints: ID, name, the two actors and whether they still collide.
class JomJoint : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_JOINT = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* actor1 = nullptr;
    inline static ::jom::core::JomField* actor2 = nullptr;
    inline static ::jom::core::JomField* collide = nullptr;

    explicit JomJoint(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of the view's own type and moves the view there.
    virtual void allocateNew();

    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    int getActor1() const;
    void setActor1(int value);
    int getActor2() const;
    void setActor2(int value);
    bool getCollide() const;
    void setCollide(bool value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomJoint>>
    new_JomJoint_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::physics
