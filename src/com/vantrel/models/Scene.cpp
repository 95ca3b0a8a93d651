#include "com/vantrel/models/Scene.h"

namespace com::vantrel::models {

Scene::Scene(int ID, std::string name) : ID(ID), name(std::move(name)) {}

void Scene::unload() {
    behaviorValues = nullptr;
    actors = nullptr;
    layers = nullptr;
    colorBackground = nullptr;
    animatedTiles = nullptr;
    terrainRegions = nullptr;
    regions = nullptr;
    joints = nullptr;
    wireframes = nullptr;
}

} // namespace com::vantrel::models
