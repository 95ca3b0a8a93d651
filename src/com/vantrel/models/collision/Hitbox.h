#pragma once

#include "com/vantrel/models/collision/Mask.h"

#include <memory>

namespace com::vantrel::models::collision {

// A rectangle mask of whole scene pixels whose top-left corner lies at (x, y) from its parent's collision
// box corner.
class Hitbox : public Mask {
public:
    static const std::string CLASS;

    explicit Hitbox(int width = 1, int height = 1, int x = 0, int y = 0, bool solid = true, int groupID = 0);

    // The same rectangle, solidity and group, without parent, list or collide types.
    std::shared_ptr<Hitbox> clone() const;

    int x() const { return _x; }
    int y() const { return _y; }
    int width() const { return _width; }
    int height() const { return _height; }
    // A changed value updates the enclosing list (or the mask itself when it has a parent).
    int setX(int value) { return setField(_x, value); }
    int setY(int value) { return setField(_y, value); }
    int setWidth(int value) { return setField(_width, value); }
    int setHeight(int value) { return setField(_height, value); }

    bool collideMask(Mask& other) override;
    // Other is a rectangle mask.
    virtual bool collideHitbox(Mask& other);
    // Passes a change up through the enclosing lists.
    void update() override;

    int _width;
    int _height;
    int _x;
    int _y;

private:
    int setField(int& field, int value);
};

} // namespace com::vantrel::models::collision
