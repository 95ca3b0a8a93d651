/*
 * Keeps one Sprite in a function-local static that current() fills on demand and reset() empties.
 */
#include "platform/display/Root.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Sprite.h"

namespace platform::display {

namespace {

std::shared_ptr<Sprite>& slot() {
    static std::shared_ptr<Sprite> root;
    return root;
}

} // namespace

std::shared_ptr<Sprite> Root::current() {
    auto& root = slot();
    if (!root) {
        root = std::make_shared<Sprite>();
        root->setLoaderInfo(std::make_shared<LoaderInfo>());
    }
    return root;
}

void Root::reset() {
    auto& root = slot();
    // Emptying the slot drops only this reference, so a parent would go on holding the old root.
    if (root && root->parent()) {
        root->parent()->removeChild(root);
    }
    root.reset();
}

} // namespace platform::display
