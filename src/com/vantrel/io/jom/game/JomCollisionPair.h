#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::game {

// Two groups whose members collide, both ways.
class JomCollisionPair : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_COLLISION_PAIR = nullptr;
    inline static ::jom::core::JomField* group1 = nullptr;
    inline static ::jom::core::JomField* group2 = nullptr;

    explicit JomCollisionPair(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    int getGroup1() const;
    void setGroup1(int value);
    int getGroup2() const;
    void setGroup2(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomCollisionPair>>
    new_JomCollisionPair_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::game
