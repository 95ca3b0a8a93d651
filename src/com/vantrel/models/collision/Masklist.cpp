/*
 * Maintains the members of a compound mask and the rectangle around them. The methods that change
 * membership end in or pass through update, which rebuilds the bounds from the members' offsets
 * and sizes, and they move _count in step with _masks. Joining links a mask to the list and its
 * parent and merges its solidity and collision groups into the list's. Taking out one member
 * collects the others in _temp, then swaps the two vectors.
 */
#include "com/vantrel/models/collision/Masklist.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Groups.h"
#include "runtime/Error.h"

#include <algorithm>

namespace com::vantrel::models::collision {

const std::string Masklist::CLASS = "com.vantrel.models.collision.Masklist";

namespace {

// Integer % by zero is undefined in C++, so callers test _count and raise this error first.
void modByZero() {
    throw runtime::TextError("Mod by 0 Error.");
}

} // namespace

Masklist::Masklist(const std::vector<MaskPtr>& masks, Actor* parent) {
    _class = &CLASS;
    solid = false;
    this->parent = parent;
    for (const MaskPtr& mask : masks) {
        add(mask);
    }
}

Masklist::~Masklist() {
    // Members may outlive the list.
    for (const MaskPtr& mask : _masks) {
        // A member since added to another list points there, and that link must stay.
        if (mask && mask->list == this) {
            mask->list = nullptr;
        }
    }
}

void Masklist::assignTo(Actor* actor) {
    for (const MaskPtr& mask : _masks) {
        if (mask) {
            mask->parent = actor;
        }
    }
    Mask::assignTo(actor);
}

void Masklist::update() {
    int left = 100000;
    int top = 100000;
    int right = 0;
    int bottom = 0;
    for (int i = static_cast<int>(_masks.size()) - 1; i >= 0; --i) {
        const Mask* mask = _masks[static_cast<std::size_t>(i)].get();
        if (!mask) {
            continue;
        }
        const auto* box = dynamic_cast<const Hitbox*>(mask);
        if (!box) {
            throw runtime::TextError("Cast error: a mask list member must be a rectangle mask");
        }
        // Members at x 4 and 20 with widths 10 and 6 give left 4 and right 26, so the list is 22
        // wide.
        left = std::min(left, box->_x);
        top = std::min(top, box->_y);
        right = std::max(right, box->_x + box->_width);
        bottom = std::max(bottom, box->_y + box->_height);
    }
    _x = left;
    _y = top;
    _width = right - left;
    _height = bottom - top;
    Hitbox::update();
}

const Masklist::MaskPtr& Masklist::add(const MaskPtr& mask) {
    if (!mask) {
        return mask;
    }
    _masks.push_back(mask);
    ++_count;
    mask->list = this;
    mask->parent = parent;
    if (mask->solid) {
        solid = true;
    }
    update();
    // Settle the group before the matrix lookup below, which uses it as the key; without a parent
    // it stays INHERIT.
    if (mask->groupID == groups::INHERIT && parent) {
        mask->groupID = parent->groupID;
    }
    if (GameModel::instance) {
        const auto& table = GameModel::instance->groupsCollidesWith;
        const auto found = table.find(mask->groupID);
        if (found != table.end()) {
            for (int group : found->second) {
                if (std::find(collideTypes.begin(), collideTypes.end(), group) == collideTypes.end()) {
                    collideTypes.push_back(group);
                }
            }
        }
    }
    return mask;
}

const Masklist::MaskPtr& Masklist::remove(const MaskPtr& mask) {
    if (std::find(_masks.begin(), _masks.end(), mask) == _masks.end()) {
        return mask;
    }
    _temp.clear();
    for (const MaskPtr& each : _masks) {
        // A mask added twice leaves both places: [a, b, a] without a becomes [b], and _count drops
        // by two.
        if (each == mask) {
            each->list = nullptr;
            each->parent = nullptr;
            --_count;
        } else {
            _temp.push_back(each);
        }
    }
    std::swap(_masks, _temp);
    _temp.clear();
    update();
    return mask;
}

void Masklist::removeAt(int index) {
    if (_count == 0) {
        modByZero();
    }
    const int at = index % _count;
    _temp.clear();
    // Walking from the back reverses the members that stay: [a, b, c] without b becomes [c, a].
    for (int i = static_cast<int>(_masks.size()) - 1; i >= 0; --i) {
        const MaskPtr& each = _masks[static_cast<std::size_t>(i)];
        if (i == at) {
            if (each) {
                each->list = nullptr;
            }
            --_count;
        } else {
            _temp.push_back(each);
        }
    }
    std::swap(_masks, _temp);
    _temp.clear();
    update();
}

void Masklist::removeAll() {
    for (const MaskPtr& each : _masks) {
        if (each) {
            each->list = nullptr;
        }
    }
    _count = 0;
    _masks.clear();
    _temp.clear();
    update();
}

Masklist::MaskPtr Masklist::getMask(int index) const {
    if (_count == 0) {
        modByZero();
    }
    // The remainder keeps the sign of the index: with three members, 4 picks member 1, while -1
    // stays -1.
    const int at = index % _count;
    if (at < 0 || at >= static_cast<int>(_masks.size())) {
        return nullptr;
    }
    return _masks[static_cast<std::size_t>(at)];
}

} // namespace com::vantrel::models::collision
