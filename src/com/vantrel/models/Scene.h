#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace com::vantrel::models {

class Background;

// One scene's content as read from its data file; the scene model fills in the reading.
class Scene {
public:
    Scene(int id, std::string sceneName) : ID(id), name(std::move(sceneName)) {}
    virtual ~Scene() = default;

    virtual void load() {}
    virtual void unload() {}

    int ID;
    std::string name;
    // Pixels.
    int sceneWidth = 0;
    int sceneHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    // Physics units.
    double gravityX = 0;
    double gravityY = 0;
    std::shared_ptr<Background> colorBackground;
    std::vector<int> atlases;
    bool retainsAtlases = false;
};

} // namespace com::vantrel::models
