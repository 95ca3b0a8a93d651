/*
 * Gives the title behaviour its common tools: tolerant reading of dynamic values, creation of
 * pooled actors, delayed steps and the run scene's texts. Values pass through number(), whole()
 * and at(), which turn bad input into 0 or none instead of failing. Steps set with later() and
 * every() hold the behaviour weakly and get it back as an argument, while ActorHandle does the
 * same for actors that the pool may hand out again in between. Texts are drawn, removed and
 * centred by messages to the scene, which knows them by their words.
 */
#include "scripts/Design_55_55_titleShared.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

#include <climits>
#include <cmath>

namespace scripts::title {

using com::vantrel::Engine;
using com::vantrel::behavior::Script;
using com::vantrel::models::Actor;
using runtime::Dynamic;

namespace {
// The key under which an actor's registry carries the token of its incarnation; the pool empties the
// registry when it hands the actor out again.
constexpr std::string_view INCARNATION_KEY = "_titleIncarnation";

// Packs the arguments of a scene message into the one array that sayToScene takes.
Dynamic args(std::initializer_list<Dynamic> items) {
    return Dynamic::newArray(items);
}

} // namespace

// --- Values ---

double number(const Dynamic& value) {
    const double n = Script::asNumber(value);
    // whole() relies on this check: NaN would pass both of its range comparisons and reach the
    // cast.
    return std::isfinite(n) ? n : 0.0;
}

// Cuts towards zero and stops at the ends of the range: 3.9 gives 3, -2.7 gives -2, and 1e12 gives
// INT_MAX.
int whole(const Dynamic& value) {
    const double n = std::trunc(number(value));
    if (n >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (n <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(n);
}

bool flag(const Dynamic& value) {
    return Script::asBoolean(value);
}

Dynamic at(const Dynamic& list, int index) {
    const runtime::Array* items = list.ifArray();
    // The sign is checked before the cast to size_t, which would turn -1 into a huge index.
    if (!items || index < 0 || index >= static_cast<int>(items->size())) {
        return {};
    }
    return (*items)[static_cast<std::size_t>(index)];
}

Dynamic at(const Design_55_55_title::ListPtr& list, int index) {
    return at(Dynamic(list), index);
}

// The pointer owns nothing and lasts only as long as the list is held elsewhere, so fetch it again
// rather than keep it across a delay. The same goes for gameMap.
runtime::Array* gameList(const std::string& name) {
    return Script::getGameAttribute(name).ifArray();
}

runtime::Map* gameMap(const std::string& name) {
    return Script::getGameAttribute(name).ifMap();
}

// --- Screen and actors ---

double W() {
    return Script::getScreenWidth();
}

double H() {
    return Script::getScreenHeight();
}

double placeX(const ScreenPlace& place) {
    return W() * place.xFraction + place.xOffset;
}

double placeY(const ScreenPlace& place) {
    return H() * place.yFraction + place.yOffset;
}

// Gives null when the engine or the type is missing, so callers check the result before using it.
ActorPtr make(int typeID, double x, double y, int layerID) {
    Engine* engine = Script::engine;
    const auto type = Script::getActorType(typeID);
    if (!engine || !type) {
        return nullptr;
    }
    return Script::createRecycledActorOnLayer(type, x, y, engine->getLayerById(layerID, true));
}

ActorPtr makeOnOrder(int typeID, double x, double y, int layerOrder) {
    const auto type = Script::getActorType(typeID);
    return type ? Script::createRecycledActor(type, x, y, layerOrder) : nullptr;
}

std::vector<ActorPtr> live(int typeID) {
    return GameRules::liveOfType(typeID);
}

std::string typeName(const Actor& actor) {
    const auto type = actor.getType();
    return type ? type->name : std::string();
}

// Takes seconds and gives milliseconds: with 0.2, a draw of 0.1237 becomes 123.
double randomDelay(double maxSeconds) {
    return std::trunc(Script::randomFloatBetween(0, maxSeconds) * 1000.0);
}

double randomDelay(double minSeconds, double maxSeconds) {
    return std::trunc(Script::randomFloatBetween(minSeconds, maxSeconds) * 1000.0);
}

// Besides the token, the centre is stored now, because burst() needs it once the actor has been
// moved away by recycling.
ActorHandle::ActorHandle(const ActorPtr& actor) : m_actor(actor) {
    if (!actor) {
        return;
    }
    m_createTime = actor->createTime;
    m_xCenter = actor->getXCenter();
    m_yCenter = actor->getYCenter();
    if (!actor->registry) {
        actor->registry = std::make_shared<runtime::Map>();
    }
    // A token already present is reused, so several handles on one incarnation all stay valid; a
    // new one here would cut off the earlier handles.
    m_token = actor->registry->get(INCARNATION_KEY);
    if (!m_token.isArray()) {
        // An array compares by identity: a token no other incarnation can carry.
        m_token = Dynamic::newArray();
        actor->registry->set(INCARNATION_KEY, m_token);
    }
}

// Says nothing about whether the actor is recycled: a caller to whom that matters checks it, as
// burst() does.
ActorPtr ActorHandle::resolve() const {
    ActorPtr actor = m_actor.lock();
    if (!actor || actor->destroyed || actor->createTime != m_createTime) {
        return nullptr;
    }
    // Once the pool has handed the actor out again, its registry holds no token, or a new one set
    // by a later handle. Neither equals the array kept here, so the old handle gives null.
    if (!actor->registry || !(actor->registry->get(INCARNATION_KEY) == m_token)) {
        return nullptr;
    }
    return actor;
}

void particlesAt(double x, double y, int particles) {
    for (int i = 0; i < particles; ++i) {
        const int dx = Script::randomInt(-6, 6);
        const int dy = Script::randomInt(-6, 6);
        make(PARTICLE, x + dx, y + dy, 0);
    }
}

void particlesAbout(const Actor& actor, int particles) {
    particlesAt(actor.getXCenter(), actor.getYCenter(), particles);
}

void burst(const ActorHandle& held, int particles) {
    const ActorPtr actor = held.resolve();
    if (!actor) {
        return;
    }
    // A recycled actor stands parked off the scene: its particles go where it was last seen.
    if (actor->recycled) {
        // The actor is already back in the pool, so it is not recycled a second time.
        particlesAt(held.xCenter(), held.yCenter(), particles);
        return;
    }
    // The particles come first, since recycling moves the actor and its centre would no longer be
    // the place to mark.
    particlesAbout(*actor, particles);
    Script::recycleActor(actor);
}

// --- Timed steps ---

void later(Design_55_55_title& self, double ms, std::function<void(Design_55_55_title&)> step) {
    // Held weakly so that a waiting task does not keep the behaviour alive; if it is gone when the
    // task runs, the step is skipped.
    std::weak_ptr<runtime::Object> weak = self.weak_from_this();
    Script::runLater(GameRules::chainedDelay(ms),
                     Dynamic::newFunction([weak, step = std::move(step)](runtime::Args) -> Dynamic {
                         if (const auto held = weak.lock()) {
                             // Needs a name to live until the step returns. Whatever the step
                             // schedules through later() or every() then calls chainedDelay while
                             // this object exists.
                             const GameRules::TaskRun running;
                             step(static_cast<Design_55_55_title&>(*held));
                         }
                         return {};
                     }));
}

void every(Design_55_55_title& self, double ms, std::function<bool(Design_55_55_title&)> step) {
    std::weak_ptr<runtime::Object> weak = self.weak_from_this();
    const auto task = Script::runPeriodically(
        ms, Dynamic::newFunction([weak, step = std::move(step)](runtime::Args a) -> Dynamic {
            const auto held = weak.lock();
            // Stays false when the behaviour is gone, so the task ends itself instead of repeating
            // with nothing to do.
            bool again = false;
            if (held) {
                const GameRules::TaskRun running;
                again = step(static_cast<Design_55_55_title&>(*held));
            }
            // The running task arrives as the first argument; clearing repeats on it is how a
            // step's false stops the repetition.
            if (!again && !a.empty()) {
                if (const auto task = a[0].objectAs<com::vantrel::behavior::TimedTask>()) {
                    task->repeats = false;
                }
            }
            return {};
        }));
    // The task repeats at the plain interval; only the timer it starts with goes through
    // chainedDelay.
    if (task) {
        task->timer = com::vantrel::behavior::TimedTask::toMilliseconds(GameRules::chainedDelay(ms));
    }
}

void openPage(const char* event) {
    Script::sayToScene("title", event);
}

// --- Texts ---

void drawText(const std::string& text, double x, double y) {
    Script::sayToScene("SceneEvents_0", "_customBlock_Draw", args({text, x, y}));
}

// The words alone pick the text to remove, so they must match exactly what was drawn.
void removeText(const std::string& text) {
    Script::sayToScene("SceneEvents_0", "_customBlock_RemoveDraw", args({text}));
}

void removeTextsLater(Design_55_55_title& self, const Dynamic& texts, double maxSeconds) {
    for (int i = 0; i < texts.length(); ++i) {
        // Each step takes its own copy of the text, so the caller may replace the list straight
        // away.
        later(self, randomDelay(maxSeconds), [text = texts.at(i).toString()](auto&) { removeText(text); });
    }
}

double centerX(const std::string& text) {
    return number(Script::sayToScene("SceneEvents_0", "_customBlock_centerit", args({text})));
}

double font13Width(const std::string& text) {
    const auto font = Script::getFont(AQUA_FONT);
    return font ? font->getTextWidth(text) / Engine::SCALE : 0.0;
}

// There is at least one piece: "a,,b" gives "a", "" and "b", and an empty text gives one empty
// piece.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t to = text.find(separator, from);
        pieces.emplace_back(
            text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
        if (to == std::string_view::npos) {
            return pieces;
        }
        from = to + 1;
    }
}

// The elements stay texts; ".25" becomes a number only when number() reads it.
Dynamic textList(const std::vector<std::string>& texts) {
    Dynamic list = Dynamic::newArray();
    for (const std::string& text : texts) {
        list.push(text);
    }
    return list;
}

} // namespace scripts::title
