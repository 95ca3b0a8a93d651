#pragma once

#include "runtime/Dynamic.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace com::vantrel::models {

class Atlas;
class Scene;

// The game-wide tables read from the game file; the reading comes with the data registry.
class GameModel {
public:
    struct GroupDef {
        int ID;
        std::string name;
    };

    // The one model, made on first use.
    static GameModel& get();
    static void resetStatics();

    void loadScenes() {}

    std::map<int, std::shared_ptr<Scene>> scenes;
    // The game's own groups first, then the built-in ones.
    std::vector<GroupDef> groups;
    std::map<int, std::shared_ptr<Atlas>> atlases;
    std::shared_ptr<runtime::Map> gameAttributes = std::make_shared<runtime::Map>();

private:
    GameModel();
};

} // namespace com::vantrel::models
