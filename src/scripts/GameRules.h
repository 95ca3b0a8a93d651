#pragma once

#include "platform/display/DisplayObject.h"
#include "runtime/Dynamic.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace com::vantrel::models {
class Actor;
}

namespace scripts {

// The conventions every behaviour of the game shares: how effects are played, achievements unlocked, hits
// marked, and values read.
class GameRules {
public:
    // A value read from a list, a map or another behaviour: a number as it is, a flag as 1 or 0, a text
    // parsed, and missing, or a text that is no number, as 0.
    static double number(const runtime::Dynamic& value);
    // floor(x + 0.5): the game's rounding, never std::round.
    static double roundHalfUp(double x);

    // The pieces of the text between the separators, as a list of texts; a text without one is one piece.
    static runtime::Dynamic splitList(std::string_view text, char separator);

    // A list of the one brightness filter of `percent`, made once per value: flashes set it on actor
    // after actor, and nothing changes a filter once it is set.
    static const platform::display::DisplayObject::FilterList& brightnessFilter(double percent);

    // The sound channel the music plays on; the effects take the others.
    static constexpr int MUSIC_CHANNEL = 0;

    // Says `_customBlock_effect` with the effect's name to the scene behaviour "soundblocks".
    static void playEffect(std::string_view name);

    // The text as a value, made once: the texts a run draws and takes away again are the same few.
    static runtime::Dynamic textValue(std::string_view text);
    // Says the message to the scene behaviour, its arguments in a kept list: one that nobody holds any
    // more is filled again, so a message said over and over allocates no list.
    static runtime::Dynamic say(std::string_view behavior, std::string_view message,
                                std::initializer_list<runtime::Dynamic> args);

    // Whether the key's entry in `achglobalmap` reads as locked (0); false for a key it lacks and when
    // `achglobalmap` is no map.
    static bool isAchievementLocked(std::string_view key);
    // While the key reads as locked: writes the wall clock's time to it, names it in the run scene's
    // `_achtext1` and says `_customEvent_achievement` to "SceneEvents_0". True when it unlocked; an
    // `achglobalmap` that is no map unlocks nothing and is traced.
    static bool unlockAchievement(const std::string& key);

    // A burst of `count` Particle actors (type 9), made with the recycled creation at one point on the
    // layer with ID 0; each particle's own behaviour flies it off and gives it back.
    static void particleBurst(int count, double x, double y);

    // The actors of the type that are neither dead nor recycled, in the engine's order; none without an
    // engine or for a type it lacks.
    static std::vector<std::shared_ptr<com::vantrel::models::Actor>> liveOfType(int typeID);
    // The same list in a vector lent from a pool and given back when the list goes: the sheets that look
    // for the player every step allocate nothing once the pool is warm.
    class LiveList {
    public:
        using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;
        explicit LiveList(int typeID);
        ~LiveList();
        LiveList(const LiveList&) = delete;
        LiveList& operator=(const LiveList&) = delete;
        std::vector<ActorPtr>::const_iterator begin() const { return m_live.begin(); }
        std::vector<ActorPtr>::const_iterator end() const { return m_live.end(); }
        std::size_t size() const { return m_live.size(); }
        // At least `count` lists waiting, each with room for `room` actors: as many lent at once, of types
        // whose pools grew to that size, then allocate nothing.
        static void growSpares(std::size_t count, std::size_t room);

    private:
        std::vector<ActorPtr> m_live;
    };

    // A task made while another task runs is already advanced in the step that made it, and would fire
    // a step early. A delay asked for inside a `TaskRun` is given that step back, so that a chain of
    // delays fires at the sum of its links.
    class TaskRun {
    public:
        TaskRun();
        ~TaskRun();
        TaskRun(const TaskRun&) = delete;
        TaskRun& operator=(const TaskRun&) = delete;
    };
    static double chainedDelay(double ms);

    // The hearts a row of them shows for the health: its whole part, none for a value that is not above
    // 0, and at most MAX_HEART_ICONS, since an edited save may hold any number.
    static constexpr int MAX_HEART_ICONS = 1000;
    static int heartIcons(double health);

    // Whether the actor's group is the engine's group object of that ID.
    static bool inGroup(const com::vantrel::models::Actor& actor, int groupID);

    // Eight actors of the type thrown out of the actor's box, one a compass point ("w", "nw" ... "sw"):
    // each made on the layer with ID 0, 2 px up and left of its point on the box, with the point's
    // animation, flying outwards at `speed` on each axis the point leans along.
    static void compassBurst(const com::vantrel::models::Actor& from, int typeID, double speed);

    // The other party of a collision listener's event when it is in the group; null for any other.
    static com::vantrel::models::Actor* collidedWith(runtime::Args args, int groupID);
    // The other party of a collision listener's event; null when the first argument is no event.
    static com::vantrel::models::Actor* otherParty(runtime::Args args);

    // The highest a run's wave and its other wave counters (the run's waves, since the shop, flawless in
    // a row) count to, and the highest a save may hold. A counter stops there: the last wave, cleared, is
    // played again, and every save the game writes is one it reads back.
    static constexpr double MOST_WAVES = 1e7;
    static double nextWaveCount(double count) { return std::min(count + 1, MOST_WAVES); }

    // A level of an achievement chain, lowest first.
    struct ChainLevel {
        const char* key;
        double threshold;
    };
    // Only the first key still locked is tested, against its threshold, so a chain rises one level a test
    // at most; a key without an entry is passed over.
    static void climbChain(std::span<const ChainLevel> levels, double value);

    // The kind of item a chest slot holds: its heading and the inventory keys that can fill it.
    struct SlotKind {
        const char* title;
        std::vector<const char*> keys;
    };
    // Slots up to 2 take stats, 3 a relic, 4 an ability, 5 a wave skip; none for any other value.
    static const SlotKind* slotKind(double slot);

    // The save is outside input, which the user can edit. After a load, every game attribute the game
    // reads from it is put back in shape: a map or list of the wrong kind, a setting of the wrong kind or
    // out of its range, a non-time in "lastchest" get their default; "rewards" gets its placeholder back
    // at index 0; the `Controls` entries that cannot be applied are dropped. Each repair is traced, and the
    // repaired values reach the file with the next save.
    // Inside `gamestate` and `inventory` every value is checked too (known keys only, each of its kind and
    // range), and keys the game does not know are dropped.
    static void repairSavedAttributes();
    // An inventory item key (the 17 that chests, the title and the shop deal in).
    static bool isItem(std::string_view key);
    // The name of a formation's spawn event, as a recorded wave lists it ("wigsquid3", "clammer"...).
    static bool isFormation(std::string_view name);
    // What a placed formation charges against the wave's budget, whether it takes one of the grid's
    // spawn points, how many enemies it adds to the count that keeps a wave open, whether it waits for
    // more than one of them to stand, and its load: what it costs a frame in play, in thousands of
    // instructions (0 for those on spawn points, which their number bounds); null for a name that is no
    // formation.
    struct FormationRule {
        std::string_view name;
        int cost;
        bool onSpawnPoint;
        int counted;
        bool needsCounted;
        int load;
    };
    static const FormationRule* formation(std::string_view name);
    // Whether the fill of that wave could have recorded these formations (a saved run's "enemies", the
    // names joined by ","); a part of such a record, from its start, passes too.
    static bool recordableWave(std::string_view formations, double wave);
    // How far a record's counts of the kinds off the grid stand above what that wave's fill places, all four
    // together, over the most a recorded wave may (1 at the bound); 0 for counts within the fill's means.
    static double recordSpreadOfBound(std::string_view formations, double wave);
    // The most load a recorded wave of that number may hold, summed over its formations.
    static double mostRecordLoad(double wave);
    // The most formations of that name a recorded wave of that number may hold (0 for no formation).
    static double mostRecordCount(std::string_view name, double wave);
    // Why a saved binding ("left;37,65") cannot be applied, or empty when it can: the control must exist
    // and every code be a whole number from 0 to 511.
    static std::string bindingFault(const runtime::Dynamic& entry);
};

} // namespace scripts
