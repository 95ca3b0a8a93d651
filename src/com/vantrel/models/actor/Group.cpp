/*
 * Holds a group's actors by shared ownership and builds its printed label once, at construction.
 */
#include "com/vantrel/models/actor/Group.h"

#include <algorithm>

namespace com::vantrel::models::actor {

// The label reads the member name, set before sID by declaration order; groupName is already moved
// from.
Group::Group(int id, std::string groupName)
    : name(std::move(groupName)), ID(id), sID("[Group " + std::to_string(id) + "," + name + "]") {}

void Group::addChild(const std::shared_ptr<Actor>& actor) {
    list.push_back(actor);
}

void Group::removeChild(const Actor* actor) {
    std::erase_if(list, [actor](const std::shared_ptr<Actor>& entry) { return entry.get() == actor; });
}

} // namespace com::vantrel::models::actor
