#pragma once

#include "com/vantrel/models/Resource.h"
#include "runtime/IntHashTable.h"

#include <memory>

namespace com::vantrel::models::actor {

class Animation;

// The animations an actor of a type can show, by animation ID. Its frames load, free and reload with its
// atlas; a reload goes on to the live actors that show the sprite.
class Sprite : public Resource {
public:
    Sprite(int ID, int atlasID, std::string name, int defaultAnimation, bool readableImages);

    void loadGraphics() override;
    void unloadGraphics() override;
    // One animation, or every one for -1; then the live actors of types using this sprite.
    void reloadGraphics(int animID) override;

    // The default animation's frame size in scene pixels; 0 without that animation.
    int get_width() const;
    int get_height() const;

    int defaultAnimation;
    runtime::IntHashTable<std::shared_ptr<Animation>> animations;
    // Frames keep their pixels even when the configuration drops pixel copies after upload.
    bool readableImages;
};

} // namespace com::vantrel::models::actor
