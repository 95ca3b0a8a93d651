/*
 * Declares the view class for collision shape records. An instance adds no data members to
 * JomObject, so what the getters return comes from the record the view currently points at, and
 * moving the view changes the results. The static type and field handles are shared by all views
 * and describe the layout, not a particular record.
 */
#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::actortype {

// One collision shape of an animation with its physics properties.
class JomAnimShape : public ::jom::core::JomObject {
public:
    // Null until initializeType has run; staticType runs it first, so prefer that where no
    // instance may exist yet.
    inline static ::jom::core::ComposedType* JOM_ANIM_SHAPE = nullptr;
    // The only field here that is exchanged as a runtime Dynamic; the others map to a fixed C++
    // type.
    inline static ::jom::core::JomField* shape = nullptr;
    inline static ::jom::core::JomField* density = nullptr;
    inline static ::jom::core::JomField* friction = nullptr;
    inline static ::jom::core::JomField* groupID = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* restitution = nullptr;
    inline static ::jom::core::JomField* sensor = nullptr;

    // Being explicit, it keeps a bare JomIO pointer from turning into a shape view by accident in
    // a function call.
    explicit JomAnimShape(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    ::runtime::Dynamic getShape() const;
    void setShape(const ::runtime::Dynamic& value);
    double getDensity() const;
    void setDensity(double value);
    double getFriction() const;
    void setFriction(double value);
    int getGroupID() const;
    void setGroupID(int value);
    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    double getRestitution() const;
    void setRestitution(double value);
    bool getSensor() const;
    void setSensor(bool value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomAnimShape>>
    new_JomAnimShape_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::actortype
