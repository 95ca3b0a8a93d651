/*
 * Turns an attribute's stored value into the form scripts work with, chosen by the attribute's
 * type name. getRealValue runs convert and keeps what it gives, so a later change of `value` has
 * no effect once a result is held. Sounds, actor types and fonts are looked up in the shared
 * resources, scenes in the game model. A type name that convert does not know gives null.
 */
#include "com/vantrel/behavior/Attribute.h"

#include "com/vantrel/Data.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/Numbers.h"

#include <optional>

namespace com::vantrel::behavior {

namespace {

bool isOneOf(const std::string& type, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (type == name) {
            return true;
        }
    }
    return false;
}

// The resource of the ID, kept only when it is of the wanted class; none and -1 give null.
template <class R>
runtime::Dynamic resourceOf(const runtime::Dynamic& value) {
    if (value.isNull() || value == runtime::Dynamic(-1)) {
        return {};
    }
    return std::dynamic_pointer_cast<R>(Data::get()->resources.get(value.asInt()));
}

// A list or map without content may be stored as null or as an empty string; both count as empty.
bool emptyText(const runtime::Dynamic& value) {
    return value.isNull() || (value.isString() && value.ifString()->empty());
}

} // namespace

Attribute::Attribute(int ID, std::string fieldName, std::string fullName, runtime::Dynamic value,
                     std::string type, const runtime::Dynamic& /*parent*/, bool hidden)
    : ID(ID), fieldName(std::move(fieldName)), fullName(std::move(fullName)), type(std::move(type)),
      defaultValue(std::move(value)), hidden(hidden) {}

runtime::Dynamic Attribute::getRealValue() {
    // A null result is not remembered: a resource that was absent at the first read is looked up
    // again at the next.
    if (realValue.isNull()) {
        realValue = convert();
    }
    return realValue;
}

runtime::Dynamic Attribute::convert() const {
    // These pass through unchanged. An "actorgroup" stays an ID here and becomes a group only in
    // Behavior::valueToWrite.
    if (isOneOf(type, {"int", "float", "number", "bool", "boolean", "color", "actorgroup", "control",
                       "effect", "animation", "game-attribute", "text", "joint", "region"})) {
        return value;
    }
    if (type == "sound") {
        return resourceOf<models::Sound>(value);
    }
    if (type == "actortype") {
        return resourceOf<models::actor::ActorType>(value);
    }
    if (type == "font") {
        return resourceOf<models::Font>(value);
    }
    if (type == "scene") {
        // The game's scene entry, in a handle as scripts hold scenes; none counts as 0.
        const auto model = models::GameModel::get();
        if (!model) {
            return {};
        }
        const auto found = model->scenes.find(value.asInt());
        // An unknown ID, or an entry without a scene, gives null and not a handle around nothing.
        if (found == model->scenes.end() || !found->second) {
            return {};
        }
        return runtime::Dynamic(std::make_shared<graphics::Handle<models::Scene>>(found->second));
    }
    if (type == "list") {
        return emptyText(value) ? runtime::Dynamic::newArray() : value;
    }
    if (type == "map") {
        return emptyText(value) ? runtime::Dynamic::newMap() : value;
    }
    if (type == "actor") {
        if (value.isNull()) {
            return {};
        }
        const std::string text = value.toString();
        // The owner, which the behaviour supplies when the attribute is written.
        if (text == "thisactor") {
            return value;
        }
        // The text "12" becomes the int 12, and "abc" gives null. Since numbers leave here as
        // ints, Behavior::actorToWrite can take any string that remains to mean the owner.
        const std::optional<int> id = runtime::Numbers::parseInt(text);
        return id ? runtime::Dynamic(*id) : runtime::Dynamic();
    }
    return {};
}

} // namespace com::vantrel::behavior
