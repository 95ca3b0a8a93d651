#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"
#include "scripts/ContentIds.h"
#include "scripts/EnabledFlag.h"
#include "scripts/GameRules.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace runtime {
class Registry;
}
namespace com::vantrel::behavior {
class Behavior;
class BehaviorManager;
} // namespace com::vantrel::behavior

namespace scripts {

// What every enemy shares: hit points, hits and heals, loot, the worth of a death and its counters and
// achievements, the fade-in, the sparkle on removal and the whirl drift. The kinds' own sheets do the rest.
class Design_5_5_Enemy : public com::vantrel::behavior::ActorScript {
public:
    using Actor = com::vantrel::models::Actor;
    using ActorPtr = std::shared_ptr<Actor>;
    using Script = com::vantrel::behavior::Script;

    explicit Design_5_5_Enemy(runtime::Args args = {});
    static void registerClass(runtime::Registry& registry);

    void init() override;
    // A reused enemy keeps this script, its fields as a new one has them and the listeners of its first
    // life: they and its tasks sit on its own actor. Each life is counted, so that an anchor written in an
    // earlier life is gone (see Anchor).
    bool renew() override;
    void dmg();
    void heal();
    void loot();

    double _loot = 0;
    double _maxhealth = 0;
    double _health = 0;
    double _random = 0;
    double _score = 5;
    bool _healed = false;
    bool _shield = false;
    bool _pierce = false;
    bool _whirled = false;
    // The lives this script has had before the present one.
    unsigned lives = 0;

    // --- Shared by the enemy sheets ---
    // A one-shot task bound to the script's actor; it runs only while the script object lives.
    template <class S, class F>
    static void later(S& self, double ms, F body) {
        schedule(self, ms, false, std::move(body));
    }
    // A repeating task bound to the script's actor.
    template <class S, class F>
    static void every(S& self, double ms, F body) {
        schedule(self, ms, true, std::move(body));
    }
    // A listener callback that does nothing while its behaviour is disabled. Not held (see unheld): most of
    // these are heard every step.
    template <class S, class F>
    static runtime::Dynamic listener(S& self, F body) {
        return unheld(self, [body, enabled = EnabledFlag()](S& s, runtime::Args args) {
            if (enabled(s)) {
                body(s, args);
            }
        });
    }
    // As guarded, but the script is only told alive, not held while the body runs: a script ends only when
    // its actor is removed, which the engine never does while listeners or tasks run.
    template <class S, class F>
    static runtime::Dynamic unheld(S& self, F body) {
        std::weak_ptr<runtime::Object> weak = self.weak_from_this();
        S* const script = &self;
        return runtime::Dynamic::newFunction([weak, script, body](runtime::Args args) -> runtime::Dynamic {
            if (!weak.expired()) {
                body(*script, args);
            }
            return {};
        });
    }
    template <class S, class F>
    static void schedule(S& self, double ms, bool repeats, F body) {
        if constexpr (std::is_empty_v<F> && std::is_default_constructible_v<F>) {
            // A body that captures nothing needs no function value: the task calls it with the script.
            Script::runStepLater(
                ms, repeats, self.weak_from_this(), [](runtime::Object& held) { F{}(static_cast<S&>(held)); },
                self.actor);
        } else {
            runtime::Dynamic bound = guarded(self, [body](S& s, runtime::Args) { body(s); });
            if (repeats) {
                Script::runPeriodically(ms, std::move(bound), self.actor);
            } else {
                Script::runLater(ms, std::move(bound), self.actor);
            }
        }
    }
    template <class S, class F>
    static runtime::Dynamic guarded(S& self, F body) {
        std::weak_ptr<runtime::Object> weak = self.weak_from_this();
        return runtime::Dynamic::newFunction([weak, body](runtime::Args args) -> runtime::Dynamic {
            // The object is `self`, so a static cast does: no dynamic cast per call of a hot listener.
            if (const auto held = weak.lock()) {
                body(static_cast<S&>(*held), args);
            }
            return {};
        });
    }

    // A registry method that runs a member without arguments.
    template <class T>
    static auto event(void (T::*member)()) {
        return [member](T& self, runtime::Args) -> runtime::Dynamic {
            (self.*member)();
            return {};
        };
    }

    static std::string typeName(const Actor& actor);
    // The live actors of the type: neither dead nor recycled.
    static GameRules::LiveList liveOfType(int typeID) { return GameRules::LiveList(typeID); }
    static GameRules::LiveList livePlayers() { return GameRules::LiveList(DOLPHIN); }
    // The recycled creation on the layer with that ID; null for an unknown type.
    static ActorPtr make(int typeID, double x, double y, int layerID);
    // In rigid-body mode: every fixture of the body, so that the actor touches nothing more.
    static void dropFixtures(Actor& actor);
    static void brighten(Actor& actor);
    // The green tint of a heal, built once: the same for every heal.
    static const platform::display::DisplayObject::FilterList& healTint();
    // Towards the target's centre: atan2 of the differences, in degrees.
    static void aim(Actor& actor, double targetX, double targetY, double speed);
    // The other actor of a collision event handed to a collision listener.
    static Actor* otherOf(runtime::Args args);
    // The script of the actor's behaviour of that name, or null.
    static std::shared_ptr<Script> scriptOf(const Actor& actor, std::string_view behaviorName);
    // A number or flag read from another behaviour, by the game's conventions.
    static double numberOf(const Actor& actor, std::string_view behaviorName, std::string_view field);
    // Milliseconds drawn between two numbers of seconds.
    static double msBetween(double lowSeconds, double highSeconds);
    // 1 when a is below b, -1 above, 0 equal: the sign of a step from a towards b.
    static double towards(double from, double to);
    // A shot's start: falling at a speed drawn between the two, its x speed left as it was made.
    static void fall(Actor& shot, double low, double high);
    // x speed towards the middle of the screen (a centre on the middle goes right).
    static void towardsMiddle(Actor& actor, double speed);
    // Sets an animation of the actor's type; a name it lacks leaves the animation as it is.
    static void animate(Actor& actor, const std::string& name);
    // Every frame of the current animation changed by a whole number within ±jitter ms, in this actor's
    // copy of the durations.
    static void jitterFrames(Actor& actor, int jitter);

    // An anchor actor as written into a shield or lance, with the behaviour the anchor had then: a reused
    // actor gets new behaviours, so once that behaviour is no longer the actor's the anchor is gone.
    class Anchor {
    public:
        explicit Anchor(std::string behaviorName) : behaviorName(std::move(behaviorName)) {}
        void set(const runtime::Dynamic& value);
        const runtime::Dynamic& value() const { return written; }
        // The anchor while it is still the one written, dead or not; null for none, a non-actor, one gone
        // from memory or one taken again from the pool.
        ActorPtr same() const;
        // The same, not held: for a caller that does nothing that could end the anchor while it uses it.
        // Read every step by each shield and lance, so it takes no hold and no cast.
        Actor* peek() const;
        // The same anchor, alive.
        ActorPtr alive() const;

    private:
        std::string behaviorName;
        runtime::Dynamic written;
        std::weak_ptr<Actor> anchor;
        std::weak_ptr<Script> behavior;
        // What the two weak pointers above point to, valid while they have not expired.
        Actor* anchorObject = nullptr;
        const Script* script = nullptr;
        // The script as an enemy's, counting its lives; null for another kind of script.
        const Design_5_5_Enemy* enemy = nullptr;
        // The life of that behaviour's script then: a renewed script is the same object in its next life.
        unsigned life = 0;
        // The anchor's behaviour of that name then, in its list of that length: while the list keeps its
        // length and the entry lives, the name still finds that entry, as lists only grow or are emptied.
        std::weak_ptr<const runtime::Object> entry;
        const com::vantrel::behavior::Behavior* entryObject = nullptr;
        const com::vantrel::behavior::BehaviorManager* manager = nullptr;
        std::size_t behaviorCount = 0;

        // Whether the anchor's behaviour of that name still has the script.
        bool stillHasScript() const;
    };

    // The chain of GameRules::climbChain, tested against the named count of `total`.
    using Level = GameRules::ChainLevel;
    static void testChain(std::string_view counter, std::span<const Level> levels);
    // total[key] += by; false, with one trace, when total is no map.
    static bool addTotal(const std::string& key, double by);
    // The run scene's wave score plus the points.
    static void addWaveScore(double points);

    // Sways about its spawn x at 0.75: a second out to the right, then turning towards the spawn x every
    // two seconds.
    template <class S>
    static void sway(S& self) {
        self._spawnX = self.actor->getX(true);
        self.actor->setXVelocity(SWAY_SPEED);
        later(self, 1000, [](S& s) {
            s.actor->setXVelocity(-s.actor->getXVelocity());
            every(s, 2000, [](S& t) {
                t.actor->setXVelocity(t.actor->getX(true) > t._spawnX ? -SWAY_SPEED : SWAY_SPEED);
            });
        });
    }

    static constexpr double SWAY_SPEED = 0.75;
    static constexpr int SCREEN_W = 80;
    static constexpr int SCREEN_H = 140;

private:
    runtime::Dynamic m_killed;
    runtime::Dynamic m_whirledChanged;

    void write(std::string_view field, const runtime::Dynamic& value);
    void death();
    void deathFollowUp();
    void whirl();
};

} // namespace scripts
