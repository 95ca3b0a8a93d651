#pragma once

#include "com/vantrel/models/collision/Hitbox.h"

#include <memory>

namespace platform::display {
class BitmapData;
}

namespace com::vantrel::models::collision {

// A rectangle mask sized from an image. Per-pixel tests are not available: every test that involves a
// pixel mask reports no collision.
class Pixelmask : public Hitbox {
public:
    static const std::string CLASS;

    // Throws "Invalid Pixelmask source image." without an image.
    explicit Pixelmask(std::shared_ptr<platform::display::BitmapData> source, int x = 0, int y = 0);

    const std::shared_ptr<platform::display::BitmapData>& data() const { return _data; }
    // Takes the size of the image, then updates.
    const std::shared_ptr<platform::display::BitmapData>&
    setData(std::shared_ptr<platform::display::BitmapData> image);

    bool collideMask(Mask& other) override;
    bool collideHitbox(Mask& other) override;
    bool collidePixelmask(Mask& other);

    // Not read by any test.
    int threshold = 1;

private:
    std::shared_ptr<platform::display::BitmapData> _data;
};

} // namespace com::vantrel::models::collision
