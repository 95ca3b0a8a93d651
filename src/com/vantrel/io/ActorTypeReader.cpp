/*
 * Builds an actor type from one stored record. The physics settings go into a fresh PhBodyDef, the
 * attached behaviours into a map made by AttributeValues, and both are handed to the new ActorType
 * along with the plain fields. The type name is tested in accepts, but read checks the actual
 * class again, so a record of another class gives null instead of a bad cast.
 */
#include "com/vantrel/io/ActorTypeReader.h"

#include "com/vantrel/behavior/BehaviorInstance.h"
#include "com/vantrel/io/AttributeValues.h"
#include "com/vantrel/io/jom/actortype/JomActorType.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"

namespace com::vantrel::io {

using jom::actortype::JomActorType;

bool ActorTypeReader::accepts(const std::string& typeName) const {
    return typeName == JomActorType::staticType()->getName();
}

std::shared_ptr<models::Resource> ActorTypeReader::read(::jom::core::JomObject& view) const {
    auto* record = dynamic_cast<JomActorType*>(&view);
    if (!record)
        return nullptr;
    using physics::dynamics::PhBody;
    auto bodyDef = std::make_shared<physics::dynamics::PhBodyDef>();
    bodyDef->fixedRotation = record->getFixedRotation();
    switch (record->getBodyType()) {
    case 0:
        bodyDef->type = PhBody::ph_staticBody;
        break;
    case 1:
        bodyDef->type = PhBody::ph_kinematicBody;
        break;
    // Every stored number other than 0 and 1 ends up here, unknown ones included, so a body type
    // is set in all cases.
    default:
        bodyDef->type = PhBody::ph_dynamicBody;
        break;
    }
    bodyDef->linearDamping = record->getLinearDamping();
    bodyDef->angularDamping = record->getAngularDamping();
    bodyDef->friction = record->getFriction();
    bodyDef->bounciness = record->getRestitution();
    bodyDef->mass = record->getMass();
    bodyDef->aMass = record->getInertia();
    bodyDef->ignoreGravity = record->getIgnoreGravity();
    bodyDef->bullet = record->getContinuous();
    // These three are the same for all actor types and are not read from the record.
    bodyDef->allowSleep = false;
    bodyDef->awake = true;
    bodyDef->active = true;

    // A static or kinematic type never falls, while its body definition keeps the stored flag.
    const bool ignoreGravity = record->getIgnoreGravity() || bodyDef->type != PhBody::ph_dynamicBody;

    auto behaviorValues = AttributeValues::readBehaviors(record->getSnippets());
    // A negative ID means the type has no events of its own; 0 counts as a real ID.
    const int eventSnippetID = record->getEventSnippetID();
    if (eventSnippetID >= 0) {
        // The type's own events go last, replacing an attached use of the same behaviour.
        const std::string key = std::to_string(eventSnippetID);
        behaviorValues->remove(key);
        // This instance gets null instead of a value map, unlike the attached behaviours, whose
        // values were read above.
        behaviorValues->set(key, std::make_shared<behavior::BehaviorInstance>(eventSnippetID, nullptr));
    }
    return std::make_shared<models::actor::ActorType>(
        record->getId(), record->getAtlasID(), record->getName(), record->getGroupID(), record->getSprite(),
        std::move(behaviorValues), std::move(bodyDef), record->getPhysicsMode(), record->getAutoScale(),
        record->getPausable(), ignoreGravity);
}

} // namespace com::vantrel::io
