#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace scripts {

// What the interface actors' sheets share: their press guard, timed steps bound to their own actor, the
// sparkle and particle bursts, and the run scene's text blocks.
class InterfaceRules {
public:
    using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;
    using Script = com::vantrel::behavior::Script;
    using ActorScript = com::vantrel::behavior::ActorScript;
    static constexpr int ARMED_AFTER = 120;

    static bool isEnabled(const Script& script);
    // A mouse-over call that is a press: state 3 while the behaviour is enabled.
    static bool isPress(const Script& script, runtime::Args args);

    // A one-shot step after `ms` (cut to whole milliseconds), bound to the sheet's actor, that runs only
    // while the sheet itself is still the actor's.
    template <class T, class F>
    static void after(T& self, double ms, F&& body) {
        schedule<T>(self, ms, false, std::forward<F>(body));
    }
    template <class T, class F>
    static void every(T& self, double ms, F&& body) {
        schedule<T>(self, ms, true, std::forward<F>(body));
    }
    // The sheet's mouse-over listener, called only for presses.
    template <class T>
    static void onPress(T& self, std::function<void(T&)> body) {
        self.addMouseOverActorListener(self.actor, bindPress(self, std::move(body)));
    }
    // The same, the listener made into `kept` once: a renewed sheet adds the one of its first life.
    template <class T>
    static void onPress(T& self, runtime::Dynamic& kept, std::function<void(T&)> body) {
        if (kept.isNull()) {
            kept = bindPress(self, std::move(body));
        }
        self.addMouseOverActorListener(self.actor, kept);
    }
    // The press guard of the buttons: `_delay` holds presses off for the first 120 ms.
    template <class T>
    static void armAfterCreation(T& self) {
        after<T>(self, ARMED_AFTER, [](T& armed) { armed._delay = false; });
    }
    // The sheet's when-killed listener, called only while the behaviour is enabled.
    template <class T>
    static void onKilled(T& self, std::function<void(T&)> body) {
        self.addWhenKilledListener(self.actor, bindEnabled(self, std::move(body)));
    }
    template <class T>
    static void onKilled(T& self, runtime::Dynamic& kept, std::function<void(T&)> body) {
        if (kept.isNull()) {
            kept = bindEnabled(self, std::move(body));
        }
        self.addWhenKilledListener(self.actor, kept);
    }

    // A recycled creation of the type on the layer with that ID (the top layer when it is missing).
    static ActorPtr make(int typeID, double x, double y, int layerID);
    // A sparkle at the actor's centre + [-15, 9] across and - 5 + [-12, 12] down, taken now.
    static void sparkleAt(const ActorPtr& actor, int layerID);
    // `count` sparkles, each after its own random 0 to `maxDelay` s, from the actor's centre at that time.
    static void sparkles(const ActorPtr& owner, int count, double maxDelay, int layerID);
    // `count` particles, each after its own random 0 to `maxDelay` s, at the target's centre then plus a
    // random [-spread, spread] on each axis; the tasks are bound to the owner.
    static void particles(const ActorPtr& owner, const ActorPtr& target, int count, double maxDelay,
                          int spread, int layerID);
    // The burst of a card: 20 particles within 0.5 s, ±8 about its centre, on the layer with ID 2.
    static void burst20(const ActorPtr& owner, const ActorPtr& target);
    // After a random 0 to 0.2 s: 6 particles ±6 about the target's centre on the layer with ID 0, and
    // the target recycled then when `recycle` is set.
    static void burst6(const ActorPtr& owner, const ActorPtr& target, bool recycle);
    // The target recycled after `ms`, by a task bound to the owner.
    static void recycleLater(const ActorPtr& owner, const ActorPtr& target, double ms);
    // The live actors of a type (neither dead nor recycled), in the engine's order.
    static std::vector<ActorPtr> liveOf(int typeID);
    // White for 40 ms.
    static void flash(const ActorPtr& actor);

    static runtime::Dynamic sceneValue(std::string_view behavior, std::string_view attribute);
    static bool sceneFlag(std::string_view behavior, std::string_view attribute);
    static runtime::Dynamic say(std::string_view behavior, std::string_view message,
                                std::initializer_list<runtime::Dynamic> args);
    static void click();
    // The run scene's text blocks.
    static void draw(const std::string& text, double x, double y);
    static void removeDraw(const std::string& text);
    // The same for a text already held as a value, passed as it is.
    static void drawValue(const runtime::Dynamic& text, double x, double y);
    static void removeDrawValue(const runtime::Dynamic& text);
    static double centerit(const std::string& text);
    // The width of a text in font 13, in scene pixels; 0 without the font.
    static double textWidth(const std::string& text);
    // A game attribute read as a number (0 for anything that is none).
    static double gameNumber(const std::string& name);
    static bool gameFlag(const std::string& name);
    // The text cut at every separator, as a list of texts.
    static runtime::Dynamic split(const std::string& text, char separator);
    // A press on an ability chooser: steps each dolphin's power by +1 or -1 through its unlocked powers.
    static void choosePower(ActorScript& chooser, int direction);
    // Whether the list holds an element equal to the value; the first one is taken out by `removeFrom`.
    static bool holds(const runtime::Dynamic& list, const runtime::Dynamic& value);
    static void removeFrom(const runtime::Dynamic& list, const runtime::Dynamic& value);

private:
    // A body that captures nothing becomes a plain step of the task: the particles and flashes made by the
    // hundred then allocate no function for their steps. Any other body is bound as a function value.
    template <class T, class F>
    static void schedule(T& self, double ms, bool repeats, F&& body) {
        using Body = std::decay_t<F>;
        if constexpr (std::is_empty_v<Body> && std::is_default_constructible_v<Body>) {
            Script::runStepLater(
                ms, repeats, self.weak_from_this(),
                [](runtime::Object& held) { Body{}(static_cast<T&>(held)); }, self.actor);
        } else {
            runtime::Dynamic bound = bind(self, std::function<void(T&)>(std::forward<F>(body)));
            if (repeats) {
                Script::runPeriodically(ms, std::move(bound), self.actor);
            } else {
                Script::runLater(ms, std::move(bound), self.actor);
            }
        }
    }
    template <class T>
    static runtime::Dynamic bind(T& self, std::function<void(T&)> body) {
        std::weak_ptr<runtime::Object> weak = self.weak_from_this();
        return runtime::Dynamic::newFunction([weak, body = std::move(body)](runtime::Args) {
            if (const auto held = weak.lock()) {
                body(static_cast<T&>(*held));
            }
            return runtime::Dynamic();
        });
    }
    template <class T>
    static runtime::Dynamic bindPress(T& self, std::function<void(T&)> body) {
        std::weak_ptr<runtime::Object> weak = self.weak_from_this();
        return runtime::Dynamic::newFunction([weak, body = std::move(body)](runtime::Args args) {
            const auto held = weak.lock();
            if (held && isPress(static_cast<T&>(*held), args)) {
                body(static_cast<T&>(*held));
            }
            return runtime::Dynamic();
        });
    }
    template <class T>
    static runtime::Dynamic bindEnabled(T& self, std::function<void(T&)> body) {
        std::weak_ptr<runtime::Object> weak = self.weak_from_this();
        return runtime::Dynamic::newFunction([weak, body = std::move(body)](runtime::Args) {
            const auto held = weak.lock();
            if (held && isEnabled(static_cast<T&>(*held))) {
                body(static_cast<T&>(*held));
            }
            return runtime::Dynamic();
        });
    }
};

} // namespace scripts
