#pragma once

#include "com/vantrel/models/Actor.h"

#include <vector>

namespace com::vantrel::models {

// A fixed piece of solid scene geometry: an actor without picture or behaviours whose static body is
// made of polygons, or of one circle, in a collision group. It needs the rigid-body mode. Its position
// is its centre; sizes are scene pixels.
class Terrain : public Actor {
public:
    using ShapeList = std::vector<ShapePtr>;

    // Runs both construction phases. The shapes are in physics units; the colour is 0xRRGGBB.
    Terrain(Engine* engine, double x, double y, const ShapeList& shapes, int groupID, int fillColor = 0);

    double getWidth() const override { return regionWidth; }
    double getHeight() const override { return regionHeight; }
    // (x, y): the new top-left corner.
    void setLocation(double x, double y) override;
    // Centres the terrain on the actor's box.
    void follow(Actor* actor) override;
    // Replaces the fixtures by one solid fixture of the new size; the top-left corner stays. A circle
    // keeps w as its diameter.
    void setRegionSize(double w, double h);
    void setRegionDiameter(double d) { setRegionSize(d, d); }
    void resetSize() { setRegionSize(originalWidth, originalHeight); }
    int getFillColor() const { return fillColor; }

    // The contact listener counts a terrain region as terrain: a region that meets it gets no entry.
    bool isTerrain() const override { return true; }

    bool isCircle = false;
    int fillColor = 0;
    // The first shape of the list, or null.
    ShapePtr copy;
    double originalWidth = 0;
    double originalHeight = 0;
    double regionWidth = 0;
    double regionHeight = 0;

private:
    // The material of every solid terrain fixture.
    physics::dynamics::PhFixtureDef solidFixture();
    void setSizes(double w, double h);
};

} // namespace com::vantrel::models
