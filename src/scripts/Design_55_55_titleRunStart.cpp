#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/QuadInOut.h"
#include "runtime/Map.h"
#include "runtime/Numbers.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/Design_55_55_titleShared.h"

#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;
using namespace title;

namespace {

// The dolphin moves down to its place in the run over 0.75 s.
void glide(com::vantrel::models::Actor& dolphin) {
    const double x = std::floor(W() * 0.5 - dolphin.getWidth() * 0.5 + 0.5) + 2;
    const double y = std::floor(H() * 0.73 + 0.5);
    dolphin.moveTo(x, y, 0.75, com::vantrel::utils::motion::Easing::quadInOut);
}

void takeControls(com::vantrel::models::Actor& dolphin) {
    dolphin.setValue("Movement", "_Control", true);
}

void runSceneOn() {
    Script::setValueForScene("SceneEvents_0", "_game", true);
    Script::shoutToScene("_customEvent_UI");
}

void shoutWave(Design_55_55_title& self, double ms) {
    later(self, ms, [](auto&) { Script::shoutToScene("_customEvent_wave"); });
}

// Each live background bubble gives n particles at its centre within 330 ms, then goes.
void bubbleBurst(Design_55_55_title& self, int particles) {
    for (const ActorPtr& bubble : live(BACKGROUND_BUBBLE)) {
        const ActorHandle held(bubble);
        for (int i = 0; i < particles; ++i) {
            later(self, randomDelay(0.33), [held](auto&) {
                if (const ActorPtr actor = held.resolve(); actor && !actor->recycled) {
                    particlesAbout(*actor, 1);
                }
            });
        }
        later(self, 330, [held](auto&) {
            if (const ActorPtr actor = held.resolve()) {
                Script::recycleActor(actor);
            }
        });
    }
}

// Sweeps the background bubbles away once a second, `sweeps` times.
void bubbleSweeps(Design_55_55_title& self, int sweeps) {
    later(self, 1000, [sweeps](Design_55_55_title& next) {
        if (sweeps > 1) {
            bubbleSweeps(next, sweeps - 1);
        }
        for (const ActorPtr& bubble : live(BACKGROUND_BUBBLE)) {
            Script::recycleActor(bubble);
        }
    });
}

// Particles about each live actor of the type at one random delay, and the actor gone at 330 ms.
void tearDown(Design_55_55_title& self, int typeID, int particles) {
    for (const ActorPtr& actor : live(typeID)) {
        const ActorHandle held(actor);
        later(self, randomDelay(0.33), [held, particles](auto&) {
            if (const ActorPtr shown = held.resolve(); shown && !shown->recycled) {
                particlesAbout(*shown, particles);
            }
        });
        later(self, 330, [held](auto&) {
            if (const ActorPtr shown = held.resolve()) {
                Script::recycleActor(shown);
            }
        });
    }
}

std::string slot(const Design_55_55_title& self, int index) {
    return at(self._select, index).toString();
}

// The six choices go into the new run's state.
void applyChoices(const Design_55_55_title& self) {
    runtime::Map* state = gameMap("gamestate");
    if (!state) {
        return;
    }
    const std::string skip = slot(self, 5);
    for (int wave : {5, 10, 15, 20}) {
        if (skip == "skip" + std::to_string(wave)) {
            state->set("wave", wave);
        }
    }
    const std::string ability = slot(self, 4);
    if (ability != "no") {
        static constexpr const char* powers[] = {"tripleshot",   "spreadshot",    "piercingwave",
                                                 "bubbleshield", "explosiveshot", "whirlpoolblast"};
        for (int i = 0; i < 6; ++i) {
            if (ability == powers[i]) {
                state->set("power", i + 2);
            }
        }
        state->set("unlockedpowers", runtime::Numbers::toText(number(state->get("power"))) + ",1");
    }
    const std::string relic = slot(self, 3);
    if (relic != "no") {
        state->set(relic, 1);
    }
    for (int i = 0; i < 3; ++i) {
        const std::string stat = slot(self, i);
        if (stat != "no") {
            state->set(stat, number(state->get(stat)) + 1);
        }
    }
}

// Every slotted item goes back to the inventory and the slots are emptied: an item leaves the inventory
// when its card is placed, so leaving the selection with filled slots would otherwise lose them.
void returnSlottedItems(Design_55_55_title& self) {
    runtime::Map* inventory = gameMap("inventory");
    for (int i = 0; i < 6; ++i) {
        const std::string key = slot(self, i);
        if (key != "no" && inventory) {
            inventory->set(key, number(inventory->get(key)) + 1);
        }
    }
    self._select = std::make_shared<runtime::Array>(6, Dynamic("no"));
    self._selecton = false;
}

void launch(Design_55_55_title& self, const ActorHandle& held) {
    const ActorPtr dolphin = held.resolve();
    if (!dolphin || dolphin->recycled) {
        return;
    }
    glide(*dolphin);
    dolphin->say("Movement", "_customEvent_getstats");
    takeControls(*dolphin);
    runSceneOn();
    self._selecton = false;
    shoutWave(self, 660);
}

// A saved run past its first wave.
bool unfinishedRunSaved() {
    const runtime::Map* state = gameMap("gamestate");
    return state && number(state->get("wave")) > 1;
}

// The inventory's entries that hold at least one item.
int ownedItems() {
    int owned = 0;
    if (const runtime::Map* inventory = gameMap("inventory")) {
        for (const runtime::Map::Entry& entry : *inventory) {
            if (number(entry.value) > 0) {
                owned += 1;
            }
        }
    }
    return owned;
}

// A new run opens the selection once the tutorial is played and an item is owned.
bool choosesItems() {
    return flag(Script::getGameAttribute("tutorial")) && ownedItems() != 0;
}

// A new run without the selection: the dolphin comes in and the first wave follows.
void startRunNow(Design_55_55_title& self) {
    const ActorPtr dolphin = make(DOLPHIN, std::floor(W() * 0.5 - 8 + 0.5), std::floor(H() * 0.16 + 0.5), 0);
    if (dolphin) {
        glide(*dolphin);
        takeControls(*dolphin);
        dolphin->say("Movement", "_customEvent_getstats");
    }
    runSceneOn();
    shoutWave(self, 500);
    bubbleBurst(self, 5);
    bubbleSweeps(self, 2);
}

// 500 ms after "play": the prompt over an unfinished run, else the selection.
void selectionStep(Design_55_55_title& self) {
    if (unfinishedRunSaved()) {
        self._customEvent_reloadsave();
        return;
    }
    if (!self._selecton) {
        Script::shoutToScene("_customEvent_new");
    }
    self._customEvent_selectscreen();
}

} // namespace

void Design_55_55_title::playFromTitle() {
    _random = ownedItems();
    // An unfinished run is offered to be resumed whatever is owned: a new run would overwrite it unasked.
    if ((flag(Script::getGameAttribute("tutorial")) && _random != 0) || unfinishedRunSaved()) {
        later(*this, 500, [](Design_55_55_title& self) { selectionStep(self); });
        return;
    }
    Script::sayToScene("SceneEvents_0", "_customEvent_new");
    startRunNow(*this);
}

void Design_55_55_title::answerPrompt(const std::string& key) {
    _chestdrop =
        textList(split("Unfinished Game,In Progress,Would you like,to continue?,Resume,New", ',')).arrayPtr();
    for (const Dynamic& text : *_chestdrop) {
        later(*this, randomDelay(0.33), [shown = text.toString()](auto&) { removeText(shown); });
    }
    if (key == "back") {
        _customEvent_slay();
        _reloadsave = false;
        later(*this, 500, [](Design_55_55_title& self) {
            for (const ActorPtr& dolphin : live(DOLPHIN)) {
                dolphin->say("Movement", "_customEvent_getstats");
                glide(*dolphin);
                Script::setValueForScene("SceneEvents_0", "_game", true);
                takeControls(*dolphin);
                Script::shoutToScene("_customEvent_UI");
                shoutWave(self, 500);
            }
        });
    } else if (key == "deny") {
        _reloadsave = false;
        _customEvent_slay();
        Script::sayToScene("SceneEvents_0", "_customEvent_new");
        later(*this, 500, [](Design_55_55_title& self) {
            if (choosesItems()) {
                self._customEvent_selectscreen();
            } else {
                startRunNow(self);
            }
        });
    }
}

void Design_55_55_title::leaveSelection(const std::string& key) {
    _selectscreen = false;
    _jig = false;
    Script::startShakingScreen(0.01, 0.45);
    removeTextsLater(*this, Dynamic(_chestdrop), 0.33);
    tearDown(*this, TITLE_BUTTON, 5);
    tearDown(*this, REWARD_CARD, 5);
    tearDown(*this, ITEM_CARD, 2);
    if (key == "return") {
        returnSlottedItems(*this);
    }
    for (const ActorPtr& dolphin : live(DOLPHIN)) {
        if (key == "back") {
            bubbleBurst(*this, 3);
            bubbleSweeps(*this, 3);
            applyChoices(*this);
            later(*this, 500,
                  [held = ActorHandle(dolphin)](Design_55_55_title& self) { launch(self, held); });
        } else if (key == "return") {
            later(*this, randomDelay(0.2), [held = ActorHandle(dolphin)](auto&) {
                if (const ActorPtr actor = held.resolve()) {
                    Script::recycleActor(actor);
                }
            });
            later(*this, 500, [](Design_55_55_title& self) { self._customEvent_title(); });
        }
    }
}

} // namespace scripts
