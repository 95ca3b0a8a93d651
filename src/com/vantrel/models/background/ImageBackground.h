#pragma once

#include "com/vantrel/models/Background.h"

#include <memory>
#include <vector>

namespace platform::display {
class BitmapData;
}

namespace com::vantrel::models::background {

// A picture, or a short animation of pictures, shown by a background layer; loads and unloads with its
// atlas. The layer does the showing, scrolling and frame stepping.
class ImageBackground : public Background {
public:
    using Image = std::shared_ptr<platform::display::BitmapData>;

    ImageBackground(int ID, int atlasID, std::string name, std::vector<int> durations, double parallaxX,
                    double parallaxY, bool repeats);

    // A frame the asset library cannot supply leaves the background unloaded, with a trace.
    void loadGraphics() override;
    void unloadGraphics() override;
    // Also reloads the engine's background layers that show this background.
    void reloadGraphics(int part) override;
    // Tiles img to cover at least the target size (image pixels); a picture below 1 pixel is left alone.
    void drawRepeated(int width, int height);

    int currFrame = 0;
    double currTime = 0;
    Image img;
    std::vector<Image> frames;
    std::vector<int> durations;
    double parallaxX;
    double parallaxY;
    bool repeats;
    bool repeated = false;
    bool graphicsLoaded = false;
};

// A background that also drifts by itself at its two speeds.
class ScrollingBackground : public ImageBackground {
public:
    ScrollingBackground(int ID, int atlasID, std::string name, std::vector<int> durations, double parallaxX,
                        double parallaxY, bool repeats, double xVelocity, double yVelocity);

    double xVelocity;
    double yVelocity;
};

} // namespace com::vantrel::models::background
