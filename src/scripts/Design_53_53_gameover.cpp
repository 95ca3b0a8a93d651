/*
 * Runs the sequence from the end of a run to the next one. `_customEvent_gameover` plays 2.5 s of
 * effects, then `statistics` records bests and saves, and the save's callback draws the results. A
 * score above the lowest tier goes through `_customEvent_cont`, `_customEvent_chest` and
 * `_customEvent_cont` again before the two exit buttons appear; a lower score gets them at once.
 * `_ch` tells the two passes of `_customEvent_cont` apart, `_gameover` blocks a second start and
 * `leaving` a second exit. Steps are chained by timers and save callbacks, and read the score from
 * the "SceneEvents_0" behaviour when they run.
 */
#include "scripts/Design_53_53_gameover.h"

#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"
#include "scripts/MenuScreens.h"

#include <array>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
// Both counts are per kind: the three effect kinds make 600 actors in all, and the two sounds make
// 80 plays.
constexpr int EFFECTS_PER_KIND = 200;
constexpr int SOUNDS_PER_KIND = 40;

// `baseCount` is the number of items before the random extra. `poolSize` is how many `pool`
// entries are filled: Bronze fills 5 of 7, and the last two are null pointers that must not be
// read as text.
struct Tier {
    const char* title;
    double scoreAbove;
    int baseCount;
    std::array<const char*, 7> pool;
    int poolSize;
};

// Must stay sorted from the highest threshold down, because `tierOf` takes the first match. With
// Bronze first, a score of 8000 would stop there and never reach Platinum.
const std::array<Tier, 4> TIERS{{
    {"Platinum Rewards",
     7500,
     4,
     {"skip20", "buffdura", "regen", "bubbleshield", "speed", "revive", "firerate"},
     7},
    {"Gold Rewards",
     3000,
     3,
     {"explosiveshot", "skip15", "regen", "magnet", "buffdura", "firerate", "speed"},
     7},
    {"Silver Rewards",
     1250,
     2,
     {"regen", "whirlpoolblast", "spreadshot", "buffdura", "speed", "firerate", "skip10"},
     7},
    {"Bronze Rewards", 500, 1, {"firerate", "tripleshot", "piercingwave", "speed", "skip5"}, 5},
}};

double W() {
    return Script::getScreenWidth();
}
double H() {
    return Script::getScreenHeight();
}

// Read anew on every call, so two steps of the sequence could see different scores if the value
// changed between them.
Dynamic score() {
    return Script::getValueForScene("SceneEvents_0", "_gamescore");
}

// The first tier whose threshold the score exceeds; null below every tier.
const Tier* tierOf(const Dynamic& value) {
    if (value.isNull()) {
        return nullptr;
    }
    // The comparison is strict: 500 gives no tier and 501 gives Bronze, while 7500 is still Gold.
    const double points = GameRules::number(value);
    for (const Tier& tier : TIERS) {
        if (points > tier.scoreAbove) {
            return &tier;
        }
    }
    return nullptr;
}

// This text and the next two also serve as keys: `removeDraw` and `isDrawn` find a line by its
// exact text. The values must therefore not change between drawing a line and removing it.
std::string scoreText() {
    return "Total Score: " + MenuScreens::numberText(score());
}
std::string ringsText() {
    return "Rings Collected: " +
           MenuScreens::numberText(Script::getValueForScene("SceneEvents_0", "_totalrings"));
}
std::string waveText() {
    return "Voyaged to Wave: " +
           MenuScreens::numberText(Script::getValueForScene("SceneEvents_0", "_currentwave"));
}

// On a screen 160 wide, a text 60 wide starts at 80 - 30 = 50.
void drawCentred(const std::string& text, double y) {
    MenuScreens::draw(text, W() * 0.5 - MenuScreens::textWidth(text) * 0.5, y);
}

// The label under the button just made.
void labelLastButton(const std::string& label) {
    // Relies on the button being the newest actor, so nothing else may be created between the
    // button and its label.
    const auto button = Script::getLastCreatedActor();
    if (!button) {
        return;
    }
    MenuScreens::draw(label, button->getXCenter() - MenuScreens::textWidth(label) * 0.5 + 1,
                      button->getY() + 1 + button->getHeight());
}

// Only a strictly greater value replaces the record; an equal one leaves the map as it was.
void raiseBest(runtime::Map& best, const char* key, const char* field) {
    const Dynamic value = Script::getValueForScene("SceneEvents_0", field);
    if (GameRules::number(value) > GameRules::number(best.get(key))) {
        best.set(key, value);
    }
}

void sparkleAt(const MenuScreens::ActorPtr& actor) {
    MenuScreens::create(SPARKLE, actor->getXCenter() - 3, actor->getYCenter() - 3, PLAY_LAYER);
}

} // namespace

Design_53_53_gameover::Design_53_53_gameover(runtime::Args args) : SceneScript(args) {}

bool Design_53_53_gameover::chestRoute() {
    return tierOf(score()) != nullptr;
}

void Design_53_53_gameover::pop(const MenuScreens::ActorPtr& bubble) {
    // A delayed pop runs up to 2.5 s after it was scheduled, and the bubble may have gone by then.
    if (!MenuScreens::alive(bubble)) {
        return;
    }
    sparkleAt(bubble);
    Script::recycleActor(bubble);
}

void Design_53_53_gameover::popBubblesOnScreen(bool delayed) {
    const auto type = Script::getActorTypeByName("BackgroundBubble");
    if (!type) {
        return;
    }
    // Held as a separate vector, so recycling bubbles inside the loop cannot disturb the
    // iteration.
    const std::vector<MenuScreens::ActorPtr> bubbles = Script::getActorsOfType(type);
    for (const auto& bubble : bubbles) {
        if (!MenuScreens::alive(bubble) || !bubble->isOnScreen()) {
            continue;
        }
        if (delayed) {
            MenuScreens::later(MenuScreens::randomMs(0.25, 2.5), [bubble] { pop(bubble); });
        } else {
            pop(bubble);
        }
    }
}

void Design_53_53_gameover::_customEvent_gameover() {
    // A second game over would count two games and run two screens.
    if (_gameover) {
        return;
    }
    // Cleared here because both exits leave it set; otherwise the buttons of this game over would
    // be ignored.
    leaving = false;
    Script::setValueForScene("SceneEvents_0", "_game", false);
    // Releases the controls by hand, so a key still held when the run ends does not stay pressed
    // for the game.
    Script::simulateKeyRelease("left");
    Script::simulateKeyRelease("right");
    Script::simulateKeyRelease("fire");
    _gameover = true;
    for (const char* sound : {"injured", "enemyinjure"}) {
        for (int i = 0; i < SOUNDS_PER_KIND; ++i) {
            MenuScreens::later(MenuScreens::randomMs(0, 2.5), [sound] { GameRules::playEffect(sound); });
        }
    }
    Script::startShakingScreen(0.05, 2.5);
    if (Script::asBoolean(Script::getGameAttribute("vibrate"))) {
        Script::vibrate(2.5);
    }
    for (const auto& icon : MenuScreens::aliveOfType(ABILITY_ICON)) {
        sparkleAt(icon);
        Script::recycleActor(icon);
    }
    popBubblesOnScreen(true);
    for (int kind : {SPARKLE, POP_EFFECT, PARTICLE}) {
        for (int i = 0; i < EFFECTS_PER_KIND; ++i) {
            // Delay, kind and position are all fixed now and captured by value; the timer only
            // creates the actor. The 4 taken off each range keeps the effect's origin short of the
            // right and lower edges: a width of 160 gives x up to 156.
            const double delay = MenuScreens::randomMs(0.25, 2.5);
            const double x = Script::randomInt(0, static_cast<int>(W()) - 4);
            const double y = Script::randomInt(0, static_cast<int>(H()) - 4);
            MenuScreens::later(delay, [kind, x, y] { MenuScreens::create(kind, x, y, PLAY_LAYER); });
        }
    }
    // Waits until the 2.5 s of sounds, pops and effects have run out, so the results do not appear
    // among them.
    MenuScreens::later(3000, [this] { statistics(); });
}

void Design_53_53_gameover::statistics() {
    // The records are written through references into the game maps before `save` is called, so
    // the save includes this run. The results are shown only from its callback.
    runtime::Map& best = MenuScreens::gameMap("best");
    raiseBest(best, "waves", "_currentwave");
    raiseBest(best, "score", "_gamescore");
    raiseBest(best, "rings", "_totalrings");
    runtime::Map& total = MenuScreens::gameMap("total");
    total.set("games", GameRules::number(total.get("games")) + 1);
    Script::shoutToScene("_customEvent_new");
    MenuScreens::save([this] { results(); });
}

void Design_53_53_gameover::results() {
    popBubblesOnScreen(false);
    MenuScreens::create(GAME_OVER_BANNER, W() * 0.5 - 27, H() * 0.05, PLAY_LAYER);
    // The three lines come in random order within 0.33 to 1 s; the buttons wait at least 1.1 s and
    // so follow them all.
    MenuScreens::later(MenuScreens::randomMs(0.33, 1), [] { drawCentred(ringsText(), H() * 0.56); });
    MenuScreens::later(MenuScreens::randomMs(0.33, 1), [] {
        const std::string text = waveText();
        MenuScreens::draw(text, MenuScreens::centerit(text), H() * 0.62);
    });
    MenuScreens::later(MenuScreens::randomMs(0.33, 1), [] { drawCentred(scoreText(), H() * 0.5); });
    if (chestRoute()) {
        MenuScreens::later(MenuScreens::randomMs(1.1, 1.25), [this] {
            // The score is checked again when the timer fires. If it no longer reaches a tier,
            // setting `_ch` makes the continue button lead straight to the exit buttons instead of
            // a chest without items.
            if (!chestRoute()) {
                _ch = true;
            }
            continueButton(H() * 0.8);
        });
    } else {
        MenuScreens::later(MenuScreens::randomMs(1.1, 1.25), [this] { titleButton(); });
        MenuScreens::later(MenuScreens::randomMs(1.1, 1.25), [this] { againButton(); });
    }
}

void Design_53_53_gameover::continueButton(double y) {
    if (MenuScreens::create(GAME_OVER_BUTTON, W() * 0.5 - 8, y, PLAY_LAYER)) {
        Script::getLastCreatedActor()->switchAnimation("cont");
    }
}

void Design_53_53_gameover::titleButton() {
    if (MenuScreens::create(GAME_OVER_BUTTON, W() * 0.2 - 4, H() * 0.8, PLAY_LAYER)) {
        labelLastButton("Title");
    }
}

void Design_53_53_gameover::againButton() {
    if (MenuScreens::create(GAME_OVER_BUTTON, W() * 0.8 - 11, H() * 0.8, PLAY_LAYER)) {
        Script::getLastCreatedActor()->switchAnimation("playagain");
        labelLastButton("Again");
    }
}

void Design_53_53_gameover::removeResultsLater() {
    // The texts are built now and captured by value, so the delayed removals still match the drawn
    // lines even if the run's values are reset meanwhile.
    for (const std::string& text : {ringsText(), waveText(), scoreText()}) {
        MenuScreens::later(MenuScreens::randomMs(0, 0.33), [text] { MenuScreens::removeDraw(text); });
    }
}

void Design_53_53_gameover::_customEvent_cont() {
    // First pass: the chest has not been opened. The rings and wave lines go, while the score line
    // and banner stay until `_customEvent_chest` removes them.
    if (!_ch) {
        MenuScreens::recycleType(GAME_OVER_BUTTON);
        for (const std::string& text : {ringsText(), waveText()}) {
            MenuScreens::later(MenuScreens::randomMs(0, 0.33), [text] { MenuScreens::removeDraw(text); });
        }
        MenuScreens::later(500,
                           [] { MenuScreens::create(DAILY_CHEST, W() * 0.5 - 13, H() * 0.65, PLAY_LAYER); });
        return;
    }
    Script::sayToScene("title", "_customEvent_slay");
    if (const Tier* tier = tierOf(score()); tier && MenuScreens::isDrawn(tier->title)) {
        MenuScreens::removeDraw(tier->title);
    }
    // After a chest the wave line is already gone. This covers the case where `_ch` was set
    // because the score had lost its tier, with all three lines still standing.
    if (MenuScreens::isDrawn(waveText()) && !chestRoute()) {
        removeResultsLater();
    }
    MenuScreens::later(MenuScreens::randomMs(0.12, 0.66),
                       [] { MenuScreens::create(GAME_OVER_BANNER, W() * 0.5 - 27, H() * 0.21, PLAY_LAYER); });
    MenuScreens::later(MenuScreens::randomMs(0.12, 0.66), [this] { titleButton(); });
    MenuScreens::later(MenuScreens::randomMs(0.12, 0.66), [this] { againButton(); });
}

void Design_53_53_gameover::_customEvent_chest() {
    MenuScreens::recycleType(GAME_OVER_BANNER);
    MenuScreens::removeDraw(scoreText());
    _drop = Dynamic::newArray();
    const Tier* tier = tierOf(score());
    if (tier) {
        _rand = tier->baseCount;
        MenuScreens::draw(tier->title, MenuScreens::centerit(tier->title), H() * 0.06);
        for (int i = 0; i < tier->poolSize; ++i) {
            _drop.push(tier->pool[static_cast<std::size_t>(i)]);
        }
    }
    Dynamic chestdrop = Dynamic::newArray();
    // The array is handed to the title behaviour before it is filled. Its attribute stores the
    // shared pointer, so the items pushed below appear there without a second write.
    Script::setValueForScene("title", "_chestdrop", chestdrop);
    if (tier) {
        // Adds at most one item: Platinum gives 4 or 5 of its 7, Bronze 1 or 2 of its 5.
        _rand += Script::randomInt(0, 1);
        // Never drawn from an empty pool: a score without a tier gets no items.
        for (int n = static_cast<int>(_rand); n > 0 && _drop.length() > 0; --n) {
            const int index = Script::randomInt(0, _drop.length() - 1);
            _txt = _drop.at(index).toString();
            const Dynamic shown = Script::getValueForScene("title", "_chestdrop");
            (shown.isArray() ? shown : chestdrop).push(_txt);
            // Removing the drawn entry keeps an item from coming twice, since no pool lists a name
            // more than once.
            _drop.arrayPtr()->erase(_drop.arrayPtr()->begin() + index);
        }
        Script::sayToScene("title", "_customEvent_chestdrop");
    }
    MenuScreens::later(1500, [this] {
        MenuScreens::save([this] {
            // Set only once the save has called back, and before the button exists, so the next
            // `_customEvent_cont` takes the second pass.
            _ch = true;
            continueButton(H() * 0.84);
        });
    });
}

void Design_53_53_gameover::_customEvent_playagain() {
    if (leaving) {
        return;
    }
    leaving = true;
    MenuScreens::save([this] {
        Script::sayToScene("title", "_customEvent_slay");
        // After a chest these lines have already been removed; they still stand when the results
        // led directly to the buttons.
        if (MenuScreens::isDrawn(ringsText())) {
            removeResultsLater();
        }
        for (const char* label : {"Title", "Again"}) {
            MenuScreens::later(MenuScreens::randomMs(0, 0.33), [label] { MenuScreens::removeDraw(label); });
        }
        // The removals above take at most 0.33 s, so they are over before "_customEvent_new" is
        // sent and the selection opens. Clearing `_ch` and `_gameover` lets the next run end and
        // offer its chest again.
        MenuScreens::later(660, [this] {
            _ch = false;
            _gameover = false;
            Script::shoutToScene("_customEvent_new");
            Script::sayToScene("title", "_customEvent_selectscreen");
        });
    });
}

void Design_53_53_gameover::_customEvent_totitle1() {
    if (leaving) {
        return;
    }
    leaving = true;
    // Reloads only after the save calls back, so the scene is not torn down with the save pending.
    MenuScreens::save([] {
        Script::reloadCurrentScene(Script::createFadeOut(0.25, 0x393457),
                                   Script::createFadeIn(0.25, 0x393457));
    });
}

void Design_53_53_gameover::registerClass(runtime::Registry& registry) {
    using T = Design_53_53_gameover;
    // Fixes the class for `MenuScreens::event`, so each handler below is wrapped the same way. The
    // method names are the strings the scene messages use, so renaming one here breaks its
    // senders.
    const auto event = [](void (T::*handler)()) { return MenuScreens::event<T>(handler); };
    registry.define<T>("scripts.Design_53_53_gameover", "com.vantrel.behavior.SceneScript")
        .field("_gameover", &T::_gameover)
        .field("_drop", &T::_drop)
        .field("_rand", &T::_rand)
        .field("_txt", &T::_txt)
        .field("_ch", &T::_ch)
        .method("_customEvent_gameover", event(&T::_customEvent_gameover))
        .method("_customEvent_cont", event(&T::_customEvent_cont))
        .method("_customEvent_chest", event(&T::_customEvent_chest))
        .method("_customEvent_playagain", event(&T::_customEvent_playagain))
        .method("_customEvent_totitle1", event(&T::_customEvent_totitle1));
    Script::setNameMap(
        "scripts.Design_53_53_gameover",
        {{"gameover", "_gameover"}, {"drop", "_drop"}, {"rand", "_rand"}, {"txt", "_txt"}, {"ch", "_ch"}});
}

} // namespace scripts
