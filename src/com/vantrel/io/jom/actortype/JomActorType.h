/*
 * Declares a typed view of an actor type record whose data is reached through a shared JomIO. The
 * list view _snippets is the only data member the class adds to JomResource; the settings have
 * accessor pairs but no members of their own. The static pointers belong to the class, not to an
 * instance, and start out null, so the type has to be set up through initializeType or staticType
 * before one of them is dereferenced. The listNamed override lets code that holds only the base
 * interface ask for a list by its field name.
 */
#pragma once

#include "com/vantrel/io/jom/JomResource.h"
#include "com/vantrel/io/jom/snippet/JomSnippet.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
// The forward declaration is enough here because the class only stores pointers to JomField; code
// that calls a method on a handle needs the full definition from jom/core/JomField.h.
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::actortype {

// An actor type: its physics body settings, sprite, group, physics mode and attached behaviours.
class JomActorType : public ::com::vantrel::io::jom::JomResource {
public:
    // As inline statics, this pointer and the field handles below are defined once for the whole
    // program, so no source file has to define them again.
    inline static ::jom::core::ComposedType* JOM_ACTOR_TYPE = nullptr;
    inline static ::jom::core::JomField* angularDamping = nullptr;
    inline static ::jom::core::JomField* autoScale = nullptr;
    inline static ::jom::core::JomField* bodyType = nullptr;
    inline static ::jom::core::JomField* continuous = nullptr;
    inline static ::jom::core::JomField* eventSnippetID = nullptr;
    inline static ::jom::core::JomField* fixedRotation = nullptr;
    inline static ::jom::core::JomField* friction = nullptr;
    inline static ::jom::core::JomField* groupID = nullptr;
    inline static ::jom::core::JomField* ignoreGravity = nullptr;
    inline static ::jom::core::JomField* inertia = nullptr;
    inline static ::jom::core::JomField* linearDamping = nullptr;
    inline static ::jom::core::JomField* mass = nullptr;
    inline static ::jom::core::JomField* pausable = nullptr;
    inline static ::jom::core::JomField* physicsMode = nullptr;
    inline static ::jom::core::JomField* restitution = nullptr;
    inline static ::jom::core::JomField* sprite = nullptr;
    // The word static is reserved in C++, so the handle and its accessors carry the longer name
    // isStatic.
    inline static ::jom::core::JomField* isStatic = nullptr;
    inline static ::jom::core::JomField* snippets = nullptr;

    explicit JomActorType(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Overrides a virtual method, so a call through a JomResource reference reserves a record of
    // this type and not of the base type.
    void allocateNew() override;

    double getAngularDamping() const;
    void setAngularDamping(double value);
    bool getAutoScale() const;
    void setAutoScale(bool value);
    // A plain int, so the signature puts no limit on the values that may be passed or come back;
    // the same goes for the physics mode.
    int getBodyType() const;
    void setBodyType(int value);
    bool getContinuous() const;
    void setContinuous(bool value);
    int getEventSnippetID() const;
    void setEventSnippetID(int value);
    bool getFixedRotation() const;
    void setFixedRotation(bool value);
    double getFriction() const;
    void setFriction(double value);
    int getGroupID() const;
    void setGroupID(int value);
    bool getIgnoreGravity() const;
    void setIgnoreGravity(bool value);
    double getInertia() const;
    void setInertia(double value);
    double getLinearDamping() const;
    void setLinearDamping(double value);
    double getMass() const;
    void setMass(double value);
    bool getPausable() const;
    void setPausable(bool value);
    int getPhysicsMode() const;
    void setPhysicsMode(int value);
    double getRestitution() const;
    void setRestitution(double value);
    // The sprite is given as an int, not as a nested JomSprite view, so a caller who wants the
    // animations has to find the sprite resource by other means.
    int getSprite() const;
    void setSprite(int value);
    bool getIsStatic() const;
    void setIsStatic(bool value);
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& getSnippets();
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& createSnippets(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomActorType>>
    new_JomActorType_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet> _snippets;
};

} // namespace com::vantrel::io::jom::actortype
