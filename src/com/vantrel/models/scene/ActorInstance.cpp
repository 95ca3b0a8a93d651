/*
 * Copies the placement values of one actor and resolves its actorID to a shared actor type while
 * constructing.
 */
#include "com/vantrel/models/scene/ActorInstance.h"

#include "com/vantrel/Data.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/Error.h"

namespace com::vantrel::models::scene {

ActorInstance::ActorInstance(int elementID, int x, int y, double scaleX, double scaleY, int layerID,
                             int orderInLayer, int angle, int groupID, int actorID,
                             std::shared_ptr<runtime::Map> behaviorValues, bool isCustomized)
    : elementID(elementID), x(x), y(y), scaleX(scaleX), scaleY(scaleY), layerID(layerID),
      orderInLayer(orderInLayer), angle(angle), groupID(groupID), actorID(actorID),
      isCustomized(isCustomized), behaviorValues(std::move(behaviorValues)) {
    auto resource = Data::get()->resources.get(actorID);
    // An unknown ID is accepted and leaves actorType null, so users of the instance must test it.
    // Only a resource that exists but fails the cast below throws.
    if (!resource)
        return;
    actorType = std::dynamic_pointer_cast<actor::ActorType>(resource);
    if (!actorType)
        throw runtime::TextError("Invalid Cast: resource " + std::to_string(actorID) +
                                 " is not an actor type");
}

} // namespace com::vantrel::models::scene
