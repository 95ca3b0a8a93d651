/*
 * Passes loading and freeing on to a sprite's animations and takes the sprite's size from its
 * default animation. A reload renews the animations first and only then tells the engine's actors.
 */
#include "com/vantrel/models/actor/Sprite.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Animation.h"

namespace com::vantrel::models::actor {

Sprite::Sprite(int ID, int atlasID, std::string name, int defaultAnimation, bool readableImages)
    : Resource(ID, std::move(name), atlasID), defaultAnimation(defaultAnimation),
      readableImages(readableImages) {}

void Sprite::loadGraphics() {
    for (auto item : animations)
        item.value->loadGraphics();
}

void Sprite::unloadGraphics() {
    for (auto item : animations)
        item.value->unloadGraphics();
}

void Sprite::reloadGraphics(int animID) {
    if (animID == -1) {
        unloadGraphics();
        loadGraphics();
    } else if (auto animation = animations.get(animID)) {
        // Loading does nothing on an animation already loaded, so its frames must be freed before
        // the sheet is read again.
        animation->unloadGraphics();
        animation->loadGraphics();
    }
    if (!Engine::engine)
        return;
    for (auto item : Engine::engine->allActors) {
        Actor* actor = item.value.get();
        // Actors are matched by their type's sprite ID, not by the animation they show; an animID
        // this sprite lacks still reaches them.
        if (actor && !actor->dead && !actor->recycled && actor->type && actor->type->spriteID == ID)
            actor->reloadAnimationGraphics(animID);
    }
}

int Sprite::get_width() const {
    auto animation = animations.get(defaultAnimation);
    return animation ? animation->frameWidth : 0;
}

int Sprite::get_height() const {
    auto animation = animations.get(defaultAnimation);
    return animation ? animation->frameHeight : 0;
}

} // namespace com::vantrel::models::actor
