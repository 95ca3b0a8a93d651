#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace com::vantrel::models {
class Actor;
}

namespace com::vantrel::models::actor {

// One collision group of the running scene: its ID and name, and the actors put into it.
class Group : public runtime::Object {
public:
    Group(int id, std::string name);

    // Appends; an actor added twice is listed twice.
    void addChild(const std::shared_ptr<Actor>& actor);
    // Takes every occurrence of the actor out, so a removed actor is no longer found in its group.
    void removeChild(const Actor* actor);
    // "[Group 3,Actors]"
    std::string toString() const override { return sID; }

    std::vector<std::shared_ptr<Actor>> list;
    std::string name;
    int ID;
    std::string sID;
};

} // namespace com::vantrel::models::actor
