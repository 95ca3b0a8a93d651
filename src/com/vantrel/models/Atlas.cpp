/*
 * Builds an atlas record that starts active exactly when it is marked for all scenes.
 */
#include "com/vantrel/models/Atlas.h"

namespace com::vantrel::models {

Atlas::Atlas(int ID, std::string name, bool allScenes, std::vector<int> members)
    : ID(ID), name(std::move(name)), allScenes(allScenes), active(allScenes), members(std::move(members)) {}

} // namespace com::vantrel::models
