#pragma once

#include <string>
#include <vector>

namespace com::vantrel::models {

// A group of resources whose images are loaded and released together.
class Atlas {
public:
    Atlas(int id, std::string atlasName, bool inAllScenes)
        : ID(id), name(std::move(atlasName)), allScenes(inAllScenes), active(inAllScenes) {}

    int ID;
    std::string name;
    bool allScenes;
    bool active;
    std::vector<int> members;
};

} // namespace com::vantrel::models
