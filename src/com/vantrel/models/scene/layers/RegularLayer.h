#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/Sprite.h"

#include <memory>
#include <optional>
#include <string>

namespace com::vantrel::utils::motion {
class TweenFloat;
}

namespace com::vantrel::models::scene::layers {

// A layer of the scene: a container that follows the camera by its scroll factors.
class RegularLayer : public platform::display::Sprite {
public:
    // The opacity is clamped to 0..1; no blend mode means the normal one.
    RegularLayer(int id, std::string name, int layerOrder, double scrollX, double scrollY, double opacity,
                 std::optional<platform::display::BlendMode> blend = std::nullopt);

    // The camera in screen pixels; the step in ms.
    virtual void updatePosition(double x, double y, double elapsed) {
        (void)x;
        (void)y;
        (void)elapsed;
    }

    int ID;
    std::string layerName;
    int order;
    double scrollFactorX;
    double scrollFactorY;
    // Made by the first fade, then reused.
    std::shared_ptr<utils::motion::TweenFloat> alphaTween;
};

} // namespace com::vantrel::models::scene::layers
