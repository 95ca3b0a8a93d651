#include "com/vantrel/models/GameModel.h"

#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/Scene.h"

namespace com::vantrel::models {

namespace {
std::unique_ptr<GameModel>& instance() {
    static std::unique_ptr<GameModel> model;
    return model;
}
} // namespace

GameModel::GameModel() {
    // The built-in groups, which the model appends after the game's own.
    groups = {{-2, "Regions"}, {0, "Players"}, {1, "Terrain"}, {2, "Doodads"}, {3, "Actors"}};
}

GameModel& GameModel::get() {
    if (!instance()) {
        instance().reset(new GameModel());
    }
    return *instance();
}

void GameModel::resetStatics() {
    instance().reset();
}

} // namespace com::vantrel::models
