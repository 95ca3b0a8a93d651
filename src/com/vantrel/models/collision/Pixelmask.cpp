/*
 * Gives a mask the size of its image and answers its collision tests with false. The constructor
 * registers one test for each of three mask classes. Each test still writes the scene positions of
 * both masks into scratch objects shared through Utils, so values kept there do not survive a
 * test.
 */
#include "com/vantrel/models/collision/Pixelmask.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/Utils.h"
#include "platform/display/BitmapData.h"
#include "runtime/Error.h"

namespace com::vantrel::models::collision {

const std::string Pixelmask::CLASS = "com.vantrel.models.collision.Pixelmask";

Pixelmask::Pixelmask(std::shared_ptr<platform::display::BitmapData> source, int x, int y)
    : _data(std::move(source)) {
    _class = &CLASS;
    // Tests the member, because source has already been moved from; the sizes below need an image.
    if (!_data) {
        throw runtime::TextError("Invalid Pixelmask source image.");
    }
    _width = _data->width();
    _height = _data->height();
    _x = x;
    _y = y;
    addCheck(Mask::CLASS, static_cast<Test>(&Pixelmask::collideMask));
    addCheck(Pixelmask::CLASS, static_cast<Test>(&Pixelmask::collidePixelmask));
    addCheck(Hitbox::CLASS, static_cast<Test>(&Pixelmask::collideHitbox));
}

const std::shared_ptr<platform::display::BitmapData>&
Pixelmask::setData(std::shared_ptr<platform::display::BitmapData> image) {
    // Checked before anything is assigned, so a failed call keeps the old image and size.
    if (!image) {
        throw runtime::TextError("Invalid Pixelmask source image.");
    }
    _data = std::move(image);
    _width = _data->width();
    _height = _data->height();
    update();
    return _data;
}

// The tests place both masks in the shared scratch objects, as a pixel test would, and find nothing.

bool Pixelmask::collideMask(Mask& other) {
    const Actor& p = parentOf(*this);
    const Actor& q = parentOf(other);
    utils::Utils::point()->setTo(p.colX + _x, p.colY + _y);
    // The other mask's own offset is not used here; its actor's whole cached box stands for it.
    utils::Utils::rect()->setTo(q.colX, q.colY, q.cacheWidth, q.cacheHeight);
    return false;
}

// The cast is unchecked, so the argument must be a Hitbox or derive from it.
bool Pixelmask::collideHitbox(Mask& mask) {
    const auto& other = static_cast<const Hitbox&>(mask);
    const Actor& p = parentOf(*this);
    const Actor& q = parentOf(other);
    utils::Utils::point()->setTo(p.colX + _x, p.colY + _y);
    utils::Utils::rect()->setTo(q.colX + other._x, q.colY + other._y, other._width, other._height);
    return false;
}

bool Pixelmask::collidePixelmask(Mask& mask) {
    const auto& other = static_cast<const Hitbox&>(mask);
    const Actor& p = parentOf(*this);
    const Actor& q = parentOf(other);
    utils::Utils::point()->setTo(p.colX + _x, p.colY + _y);
    // Only the other mask's offset is needed, so a second point replaces the rectangle and rect()
    // keeps its earlier contents.
    utils::Utils::point2()->setTo(q.colX + other._x, q.colY + other._y);
    return false;
}

} // namespace com::vantrel::models::collision
