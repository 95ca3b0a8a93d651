#pragma once

#include "com/vantrel/behavior/Script.h"

#include <memory>
#include <string_view>
#include <vector>

namespace com::vantrel::behavior {

// The base of actor behaviours: the script of one behaviour of one actor.
class ActorScript : public Script {
public:
    // The registry's factory form: (0, actor, none). An actor cannot travel in the argument list, so the
    // actor is the one being given its scripts (see Behavior::initScript); the arguments are ignored.
    explicit ActorScript(runtime::Args args = {});
    explicit ActorScript(std::shared_ptr<models::Actor> owner);

    void disableThisBehavior() override;

    // The own actor's behaviours.
    runtime::Dynamic getValue(std::string_view behaviorName, std::string_view attributeName);
    void setValue(std::string_view behaviorName, std::string_view attributeName,
                  const runtime::Dynamic& value);
    runtime::Dynamic shout(std::string_view message, const runtime::Dynamic& args = {});

    std::shared_ptr<models::Actor> actor;

    // The actor whose behaviours are being created: read by the constructor.
    static std::shared_ptr<models::Actor> creatingActor;

protected:
    void registerWithOwner(const runtime::Dynamic& list, const runtime::Dynamic& func) override;
    models::Actor* ownActor() const override { return actor.get(); }
};

} // namespace com::vantrel::behavior
