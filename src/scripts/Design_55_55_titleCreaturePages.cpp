// The title's creature pages: the creatures page with every enemy kind standing live, and the bestiary
// page of one kind with its specimens, texts and demonstration, and its tear-down.
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/Design_55_55_titleShared.h"

namespace scripts {

using com::vantrel::behavior::Script;
using com::vantrel::behavior::TimedTask;

namespace {
using Place = title::ScreenPlace;
using title::placeX;
using title::placeY;

// The creatures page: the swarm of five WiggleSquids, then one of each other kind, in drawing order.
struct Standing {
    int typeID;
    Place place;
};

// A place is x fraction, x offset, y fraction, y offset: the first squid stands at width × 0.22 −
// 1 and height × 0.26. The five squids share the x fraction and differ by a few pixels, which
// makes the swarm.
constexpr Standing CREATURES_PAGE[] = {
    {2, {0.22, -1, 0.26, 0}}, {2, {0.22, 1, 0.25, 0}},  {2, {0.22, -3, 0.24, 0}},  {2, {0.22, 0, 0.25, 0}},
    {2, {0.22, 2, 0.26, 0}},  {27, {0.5, -4, 0.23, 0}}, {14, {0.78, -7, 0.22, 0}}, {67, {0.22, -8, 0.4, 0}},
    {90, {0.5, -9, 0.38, 0}}, {49, {0.78, -7, 0.4, 0}}, {55, {0.5, -12, 0.62, 0}},
};

// `Puffer` moves the name's row and also turns the kills line into a saved line in
// `bestiaryTexts`.
enum class TextRows { Common, Jelly, Puffer };
enum class Demonstration { None, Lance, DoubleHit };

// Offsets a WiggleSquid specimen by a fresh −5..5 on each axis.
constexpr int NO_JITTER = 0;
constexpr int JITTER = 5;

} // namespace

// Describes one kind's bestiary page as data, so that `bestiary`, `placeSpecimen` and
// `bestiaryTearDown` need no code per kind beyond the demonstrations.
struct Design_55_55_title::Creature {
    // Compared with the pressed key in `creatureNamed` and also used as the key of the kind's
    // total, so it cannot be reworded as freely as `name`, which is page text: WiggleSquid against
    // WiggleSquids.
    const char* typeName;
    int typeID;
    // True while this kind's page stands. `bestiaryTearDown` finds the page to clear by it, and
    // the Mantaray and Puffer demonstrations stop when it falls.
    bool Design_55_55_title::*flag;
    Place specimens[3];
    // At most 3 where `jitter` is 0, since the count then indexes `specimens`. A jittered kind
    // reads the first place alone and may have more, like the squid's six.
    int specimenCount;
    int jitter;
    // Shouted to each specimen right after its creation; none when null.
    const char* shout;
    Demonstration demonstration;
    const char* name;
    const char* health;
    const char* score;
    const char* traits[3];
    // The trait line whose centring gives the three lines their shared x.
    int centringLine;
    TextRows rows;
};

namespace {

using Creature = Design_55_55_title::Creature;

// WiggleSquid's six specimens share one place, each jittered.
constexpr Place SQUID_SPOT = {0.5, -2, 0.09, 0};

// Rows are filled by position, so a field inserted in the middle has to be added at the same place
// in all seven. They are static because the delayed steps keep references to them after `bestiary`
// has returned.
const Creature BESTIARY[] = {
    {"WiggleSquid",
     2,
     &Design_55_55_title::_wig,
     {SQUID_SPOT},
     6,
     JITTER,
     nullptr,
     Demonstration::None,
     "WiggleSquids",
     "1 Health",
     "5 Score",
     {"\\ Horde Enemy Type", "\\ Wiggle Always", "\\ Random Charge"},
     0,
     TextRows::Common},
    {"Clammer",
     27,
     &Design_55_55_title::_clam,
     {{0.46, 1, 0.06, -7}, {0.46, -9, 0.06, -7}, {0.46, -4, 0.06, 3}},
     3,
     NO_JITTER,
     "_customEvent_title",
     Demonstration::None,
     "Clammer",
     "2 Health",
     "15 Score",
     {"\\ Armoured Infantry", "\\ Slow Pearl Shot", "\\ Reflects when Hit"},
     0,
     TextRows::Common},
    {"StarShooter",
     14,
     &Design_55_55_title::_star,
     {{0.5, -10, 0.06, -4}},
     1,
     NO_JITTER,
     "_customEvent_title",
     Demonstration::None,
     "StarShooter",
     "2 Health",
     "20 Score",
     {"\\ Backline Support", "\\ Slows Dolphin", "\\ Heals and Shields"},
     0,
     TextRows::Common},
    {"Mantaray",
     67,
     &Design_55_55_title::_manta,
     {{0.5, -10, 0.06, -5}},
     1,
     NO_JITTER,
     nullptr,
     Demonstration::Lance,
     "Mantaray",
     "3 Health",
     "25 Score",
     {"\\ Locks to Target", "\\ Psychic Blast", "\\ Artillery Type"},
     0,
     TextRows::Common},
    {"Jelly",
     90,
     &Design_55_55_title::_jelly,
     {{0.5, -11, 0.06, -7}},
     1,
     NO_JITTER,
     "_customEvent_shoot",
     Demonstration::None,
     "Jelly",
     "3 Health",
     "35 Score",
     {"\\ Aggressive Enemy", "\\ Electric Sparks", "\\ Priority Target"},
     0,
     TextRows::Jelly},
    {"Octopod",
     49,
     &Design_55_55_title::_octo,
     {{0.5, -10, 0.06, -4}},
     1,
     NO_JITTER,
     "_customEvent_title",
     Demonstration::None,
     "Octopod",
     "4 Health",
     "40 Score",
     {"\\ Stealth Unit", "\\ Summons Allies", "\\ Interruptible"},
     1,
     TextRows::Common},
    {"Puffer",
     55,
     &Design_55_55_title::_puff,
     {{0.5, -20, 0.06, -5}, {0.5, 20, 0.06, -3}},
     2,
     NO_JITTER,
     nullptr,
     Demonstration::DoubleHit,
     "Puffer",
     "2 Health",
     "50 Score",
     {"\\ Neutral Innocent", "\\ Explodes when Hit", "\\ Rings when Saved"},
     1,
     TextRows::Puffer},
};

constexpr std::size_t TEXTS = 7;
// Texts 0 to 3 are centred one by one; 4 to 6 are the traits, which share one x.
constexpr std::size_t FIRST_TRAIT = 4;

// The y of each of the seven texts, as H × fraction + offset.
Place textRow(const Creature& creature, std::size_t text) {
    static constexpr double COMMON[TEXTS] = {0.21, 0.31, 0.39, 0.47, 0.55, 0.63, 0.71};
    double offset = 0;
    double fraction = COMMON[text];
    // Jelly shifts its rows by 6 pixels and gives its name values of its own: on a height of 200
    // the name is at 0.2 × 200 + 8 = 48 and the health at 0.31 × 200 + 6 = 68. Puffer's name is at
    // 40, and its other rows are the common ones.
    if (creature.rows == TextRows::Jelly) {
        offset = 6;
        if (text == 0) {
            fraction = 0.2;
            offset = 8;
        }
    } else if (creature.rows == TextRows::Puffer && text == 0) {
        fraction = 0.2;
    }
    return {0, 0, fraction, offset};
}

} // namespace

// --- Creatures page ---

void Design_55_55_title::_customEvent_creatures() {
    title::later(*this, title::randomDelay(0.33), [](Design_55_55_title&) {
        const std::string heading = "Creatures";
        title::drawText(heading, centredInTitleFont(heading), Script::getScreenHeight() * 0.1);
    });
    for (const Standing& creature : CREATURES_PAGE) {
        title::later(*this, title::randomDelay(0.33), [creature](Design_55_55_title&) {
            title::make(creature.typeID, placeX(creature.place), placeY(creature.place), PLAY_LAYER);
        });
    }
    title::later(*this, title::randomDelay(0.33), [](Design_55_55_title&) {
        placeButton("back", Script::getScreenWidth() * 0.5 - 6, Script::getScreenHeight() * 0.84, PLAY_LAYER);
    });
    // Until the flag is up, `_customEvent_action` skips its creatures branch, so a press in the
    // first half second opens no creature.
    title::later(*this, 500, [](Design_55_55_title& self) { self._creatures = true; });
}

// --- Bestiary ---

const Design_55_55_title::Creature* Design_55_55_title::creatureNamed(const std::string& typeName) {
    for (const Creature& creature : BESTIARY) {
        if (typeName == creature.typeName) {
            return &creature;
        }
    }
    return nullptr;
}

// The order is that of `textRow`'s indices: name, health, score, count, three traits. A total of
// 12 gives `Kills: 12`, or `12 Puffers Saved` on the Puffer's page.
std::vector<std::string> Design_55_55_title::bestiaryTexts(const Creature& creature) {
    const std::string count = statText("total", creature.typeName);
    const bool saved = creature.rows == TextRows::Puffer;
    return {creature.name,      creature.health,
            creature.score,     saved ? count + " Puffers Saved" : "Kills: " + count,
            creature.traits[0], creature.traits[1],
            creature.traits[2]};
}

void Design_55_55_title::placeSpecimen(const Creature& creature, std::size_t index) {
    const Place& place = creature.specimens[creature.jitter ? 0 : index];
    double x = placeX(place);
    double y = placeY(place);
    if (creature.jitter) {
        x += Script::randomInt(creature.jitter, -creature.jitter);
        y += Script::randomInt(creature.jitter, -creature.jitter);
    }
    const auto specimen = title::make(creature.typeID, x, y, PLAY_LAYER);
    if (specimen && creature.shout) {
        specimen->shout(creature.shout);
    }
}

// Expects the pressed kind's name in `_action` and schedules the whole page from it. The row is
// looked up now rather than in the steps, since `_action` is shared and may hold something else by
// then.
void Design_55_55_title::bestiary() {
    title::later(*this, title::randomDelay(0.33), [](Design_55_55_title&) {
        // The back control stands above the specimens and their shots.
        placeButton("back", Script::getScreenWidth() * 0.5 - 6, Script::getScreenHeight() * 0.84, HUD_LAYER);
    });
    // Scheduled before the creature's flag: both fall due in one step, the page flag first.
    title::later(*this, 500, [](Design_55_55_title& self) { self._creature2 = true; });
    const Creature* found = creatureNamed(_action);
    // An unknown kind still gets its back button and the page flag, both scheduled above, so the
    // page can be left.
    if (!found) {
        runtime::trace("title: no bestiary page for " + _action + "; only the back control");
        return;
    }
    const Creature& creature = *found;
    for (int i = 0; i < creature.specimenCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        title::later(*this, title::randomDelay(0.33),
                     [&creature, index](Design_55_55_title& self) { self.placeSpecimen(creature, index); });
    }
    if (creature.demonstration == Demonstration::DoubleHit) {
        // The first hit falls at 2500 ms, and `hitPufferTwice` adds the second 1500 ms later, at
        // 4000 ms.
        title::later(*this, 2500, [](Design_55_55_title& self) { self.hitPufferTwice(); });
    }
    // Name, health, score and kills, each centred on its own width in font 13 when it is drawn.
    for (std::size_t text = 0; text < FIRST_TRAIT; ++text) {
        title::later(*this, title::randomDelay(0.33), [&creature, text](Design_55_55_title& self) {
            const std::string line = self.bestiaryTexts(creature)[text];
            title::drawText(line, centredInTitleFont(line), placeY(textRow(creature, text)));
        });
    }
    // `_random` carries the shared x to the three trait steps below, so nothing else may write it
    // before they have run. The traits thus start on one vertical line; Octopod and Puffer take it
    // from their second trait.
    _random = title::centerX(creature.traits[creature.centringLine]);
    for (std::size_t text = FIRST_TRAIT; text < TEXTS; ++text) {
        title::later(*this, title::randomDelay(0.33), [&creature, text](Design_55_55_title& self) {
            title::drawText(creature.traits[text - FIRST_TRAIT], self._random,
                            placeY(textRow(creature, text)));
        });
    }
    title::later(*this, 500, [&creature](Design_55_55_title& self) { self.*creature.flag = true; });
    if (creature.demonstration == Demonstration::Lance) {
        std::weak_ptr<runtime::Object> weakSelf = weak_from_this();
        // The interval is drawn once per visit, between 5000 and 8000 ms, and then repeats
        // unchanged. It has to be longer than the 500 ms before `_manta` goes up, or the first run
        // would find the flag down and end the task.
        Script::runPeriodically(Script::randomFloatBetween(5, 8) * 1000,
                                runtime::Dynamic::newFunction([weakSelf](runtime::Args args) {
                                    const auto live = weakSelf.lock();
                                    const auto task = args.empty() ? nullptr : args[0].objectAs<TimedTask>();
                                    // The task ends itself once the Mantaray's page is left.
                                    if (!live || !static_cast<Design_55_55_title&>(*live)._manta) {
                                        if (task) {
                                            task->repeats = false;
                                        }
                                        return runtime::Dynamic();
                                    }
                                    for (const auto& manta : title::live(MANTARAY)) {
                                        manta->shout("_customEvent_Lance");
                                    }
                                    return runtime::Dynamic();
                                }));
    }
}

void Design_55_55_title::hitPufferTwice() {
    const auto puffers = title::live(PUFFER);
    // The page may have been left in the 2500 ms since this was scheduled. Just the first puffer
    // is hit; the second specimen is not touched.
    if (!_puff || puffers.empty()) {
        return;
    }
    std::weak_ptr<com::vantrel::models::Actor> target = puffers.front();
    puffers.front()->shout("_customEvent_hit");
    title::later(*this, 1500, [target](Design_55_55_title& self) {
        const auto puffer = target.lock();
        // After another 1500 ms the page may be gone and the actor freed, dead or recycled. The
        // pointer has to be tested before its fields are read.
        if (self._puff && puffer && !puffer->dead && !puffer->recycled) {
            puffer->shout("_customEvent_hit");
        }
    });
}

// Clears the page whose creature flag is up; with none up, as for an unknown kind, it does
// nothing.
void Design_55_55_title::bestiaryTearDown() {
    for (const Creature& creature : BESTIARY) {
        if (!(this->*creature.flag)) {
            continue;
        }
        // Lowered at once rather than with the delayed texts: the Lance task and the second puffer
        // hit test this flag and stop on it.
        this->*creature.flag = false;
        for (std::size_t text = 0; text < TEXTS; ++text) {
            // The kills line is built again when it goes, so it equals the drawn one.
            title::later(*this, title::randomDelay(0.33), [&creature, text](Design_55_55_title& self) {
                // Removal goes by content, so the kind's total must not change while its page
                // stands.
                title::removeText(self.bestiaryTexts(creature)[text]);
            });
        }
        return;
    }
}

} // namespace scripts
