#pragma once

#include "runtime/Dynamic.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace com::vantrel::behavior {
class Script;
}
namespace com::vantrel::models {
class Actor;
}

namespace scripts {

// What the game-over screen, the menu and the shop share: their texts go through the run scene's Draw
// block, their actors come from the recycled creation, and their delays are timed tasks.
class MenuScreens {
public:
    using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

    // Neither dead nor recycled.
    static bool alive(const ActorPtr& actor);
    static std::vector<ActorPtr> aliveOfType(int typeID);
    // The live actors of the collision group, taken out of the scene into their pools.
    static void recycleGroup(int groupID);
    static void recycleType(int typeID);
    // The recycled creation on the layer with that ID; null (traced) for an unknown type.
    static ActorPtr create(int typeID, double x, double y, int layerID);

    // "SceneEvents_0" `_customBlock_Draw`, `_customBlock_RemoveDraw` and `_customBlock_centerit` (0 when
    // the run scene gives nothing).
    static void draw(const std::string& text, double x, double y);
    static void removeDraw(const std::string& text);
    static double centerit(const std::string& text);
    // Whether the run scene's `_Draw` holds the text.
    static bool isDrawn(const std::string& text);
    // The text's width in font 13, in scene pixels; 0 without the font.
    static double textWidth(const std::string& text);

    // A number as the screens print it: whole numbers without a fraction.
    static std::string numberText(const runtime::Dynamic& value);
    // A scene value read as a number, missing as 0.
    static double sceneNumber(std::string_view behavior, std::string_view field);

    // A one-shot task in milliseconds; bound to the actor when one is given.
    static void later(double ms, std::function<void()> work, const ActorPtr& actor = nullptr);
    // Seconds drawn between a and b, as milliseconds.
    static double randomMs(double a, double b);
    // Saves "mySave" and runs the next step in the save's callback, whatever it reports.
    static void save(std::function<void()> then);

    // The game attribute as a map; one of another kind, or missing, is replaced by an empty map first.
    static runtime::Map& gameMap(const std::string& name);
    // Text split at every ",".
    static runtime::Dynamic splitList(const std::string& text);

    // Whether the script's behaviour is enabled.
    static bool enabled(const com::vantrel::behavior::Script& script);

    // A registry method for a custom event without arguments.
    template <class T>
    static auto event(void (T::*handler)()) {
        return [handler](T& self, runtime::Args) -> runtime::Dynamic {
            (self.*handler)();
            return {};
        };
    }
};

} // namespace scripts
