#pragma once

#include <string>
#include <vector>

namespace com::vantrel::models {

// A set of resources whose graphics are loaded and freed together.
class Atlas {
public:
    Atlas(int ID, std::string name, bool allScenes, std::vector<int> members);

    int ID;
    std::string name;
    // Loaded from the start and kept in every scene.
    bool allScenes;
    // The members' graphics are loaded; changed only by the data registry.
    bool active;
    // Resource IDs, in file order.
    std::vector<int> members;
};

} // namespace com::vantrel::models
