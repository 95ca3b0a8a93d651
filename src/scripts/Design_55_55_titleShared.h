#pragma once

// What the source files of the title behaviour share: its constant tables, the checked reading of values
// that come from the save, timed steps, actors held across a delay, and the run scene's text blocks.

#include "com/vantrel/behavior/Script.h"
#include "runtime/Dynamic.h"
#include "scripts/Design_55_55_title.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace com::vantrel::models {
class Actor;
}

namespace scripts::title {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

// --- Constant tables ---
struct AchievementRow {
    const char* key;
    const char* title;
    const char* description;
    const char* label;
    const char* rewards;
};
struct KeyedText {
    const char* key;
    const char* text;
};
std::span<const AchievementRow> achievementRows();
std::span<const char* const> achievementPages();
std::span<const KeyedText> itemNames();
std::span<const KeyedText> infoRows();
std::span<const char* const> powerNames();
std::span<const char* const> infoRotation();

// 18 hours: a daily chest is due only once more than this has passed since the last one.
constexpr double CHEST_INTERVAL_MS = 64800000.0;

// --- Values from the save, which the user can edit ---
// A number as it is, a flag as 1 or 0, a text parsed; missing, unparsable and non-finite values read 0.
double number(const runtime::Dynamic& value);
// number() cut to a whole number within the int range: never an undefined cast.
int whole(const runtime::Dynamic& value);
// The engine's flag reading (true, 1, "true").
bool flag(const runtime::Dynamic& value);
// The list element; none outside the list and for a value that is no list.
runtime::Dynamic at(const runtime::Dynamic& list, int index);
runtime::Dynamic at(const Design_55_55_title::ListPtr& list, int index);
// The game attribute when it is a list or map, else none.
runtime::Array* gameList(const std::string& name);
runtime::Map* gameMap(const std::string& name);

// --- Screen and actors ---
double W();
double H();
// A place on the screen: W × xFraction + xOffset, H × yFraction + yOffset.
struct ScreenPlace {
    double xFraction;
    double xOffset;
    double yFraction;
    double yOffset;
};
double placeX(const ScreenPlace& place);
double placeY(const ScreenPlace& place);
// Engine::getLayerById with the top layer assumed, as every creation on a layer ID here asks.
ActorPtr make(int typeID, double x, double y, int layerID = 0);
// On the layer by order: 0 is the front layer.
ActorPtr makeOnOrder(int typeID, double x, double y, int layerOrder);
// The live actors of the type (neither dead nor recycled), in the engine's order.
std::vector<ActorPtr> live(int typeID);
std::string typeName(const com::vantrel::models::Actor& actor);
// randomFloatBetween(0, seconds) × 1000, cut to whole ms; and the same from a lower bound.
double randomDelay(double maxSeconds);
double randomDelay(double minSeconds, double maxSeconds);

// An actor held across a delay. By the time the step runs, a pooled actor may have been handed out again:
// resolve() then gives null, as it does for a destroyed actor. The same incarnation is still given back
// when it was recycled meanwhile.
class ActorHandle {
public:
    ActorHandle() = default;
    explicit ActorHandle(const ActorPtr& actor);
    ActorPtr resolve() const;
    // The centre when the actor was taken hold of.
    double xCenter() const { return m_xCenter; }
    double yCenter() const { return m_yCenter; }

private:
    std::weak_ptr<com::vantrel::models::Actor> m_actor;
    double m_createTime = 0;
    double m_xCenter = 0;
    double m_yCenter = 0;
    runtime::Dynamic m_token;
};

// Six (or n) particles about the actor's centre, each moved by a whole −6 to 6 on each axis, then the
// actor recycled; nothing for a reused or destroyed actor.
void burst(const ActorHandle& actor, int particles = 6);
// n particles about the actor's centre (or a point), without recycling it.
void particlesAbout(const com::vantrel::models::Actor& actor, int particles);
void particlesAt(double x, double y, int particles);

// --- Timed steps: one-shot tasks bound to no actor, dropped with the behaviour ---
void later(Design_55_55_title& self, double ms, std::function<void(Design_55_55_title&)> step);
// A repeating task; the step returns false to stop it.
void every(Design_55_55_title& self, double ms, std::function<bool(Design_55_55_title&)> step);

// A page of the title opened by its event's name, as any behaviour would say it to "title".
void openPage(const char* event);

// --- Texts of the run scene ---
void drawText(const std::string& text, double x, double y);
void removeText(const std::string& text);
// Each text of the list removed at its own random delay of up to maxSeconds.
void removeTextsLater(Design_55_55_title& self, const runtime::Dynamic& texts, double maxSeconds);
// The x that centres the text, as the run scene's centring block answers it.
double centerX(const std::string& text);
// The text's width in font 13, in scene pixels.
double font13Width(const std::string& text);
// Splits at every separator; empty pieces kept.
std::vector<std::string> split(std::string_view text, char separator);
runtime::Dynamic textList(const std::vector<std::string>& texts);

} // namespace scripts::title
