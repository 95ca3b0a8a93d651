/*
 * Runs a card that stands for the item named by its animation, and handles a press according to
 * flags kept in the title and gameover scripts. With a chest or game-over flag set, the press
 * shows the item's reward text for a moment. With _selectone set, it places the card in the slot
 * given by _selectcurrent, takes one from the inventory and lets the title go on. _id holds that
 * slot, and a negative value means that the card is not placed yet.
 */
#include "scripts/ActorEvents_127.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/ElasticInOut.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"
#include "scripts/InterfaceRules.h"

#include <cmath>

namespace scripts {

namespace motion = com::vantrel::utils::motion;
using runtime::Dynamic;

namespace {
bool glitters(const std::string& item) {
    return item == "magnet" || item == "revive" || item == "skip20";
}

// The reward text of an item; "null" when the title has none.
std::string rewardTextOf(const std::string& item) {
    return InterfaceRules::sceneValue("title", "_chestrewardtext").get(item).toString();
}

} // namespace

void ActorEvents_127::forwardMessage(std::string_view) {}

void ActorEvents_127::init() {
    // The look is taken once: a card switched to a glittering item later stays plain.
    InterfaceRules::after<ActorEvents_127>(*this, 250, [](ActorEvents_127& self) {
        if (glitters(self.actor->getAnimation())) {
            self._customEvent_spark2();
        }
    });
    InterfaceRules::onPress<ActorEvents_127>(*this, [](ActorEvents_127& self) { self.press(); });
}

void ActorEvents_127::_customEvent_spark2() {
    InterfaceRules::every<ActorEvents_127>(*this, 500, [](ActorEvents_127& self) {
        InterfaceRules::sparkles(self.actor, randomInt(0, 2), 0.5, 0);
    });
}

void ActorEvents_127::_customEvent_spark() {
    InterfaceRules::flash(actor);
    InterfaceRules::burst20(actor, actor);
}

// The flags are read one after another, not as alternatives. With none of them set, the press just
// clicks and sparks.
void ActorEvents_127::press() {
    // A placed card is done with.
    if (_id >= 0) {
        return;
    }
    InterfaceRules::click();
    _customEvent_spark();
    if (InterfaceRules::sceneFlag("title", "_chest")) {
        rewardText(0.22, "title", "_chest");
    }
    if (InterfaceRules::sceneFlag("gameover", "_gameover")) {
        rewardText(0.18, "gameover", "_gameover");
    }
    if (InterfaceRules::sceneFlag("title", "_selectone")) {
        place();
    }
}

// Lowers the flag while the text is up, so that a press in that time starts no second text. The
// text goes after 660 ms and the flag returns 120 ms later, 780 ms after the press. For removal
// the text is looked up again from the animation, so the card must keep its animation until then.
void ActorEvents_127::rewardText(double heightFactor, const std::string& behavior, const std::string& flag) {
    const std::string text = rewardTextOf(actor->getAnimation());
    InterfaceRules::draw(text, InterfaceRules::centerit(text), getScreenHeight() * heightFactor);
    setValueForScene(behavior, flag, false);
    InterfaceRules::after<ActorEvents_127>(*this, 660, [behavior, flag](ActorEvents_127& self) {
        InterfaceRules::removeDraw(rewardTextOf(self.actor->getAnimation()));
        InterfaceRules::after<ActorEvents_127>(
            self, 120, [behavior, flag](ActorEvents_127&) { setValueForScene(behavior, flag, true); });
    });
}

void ActorEvents_127::place() {
    const std::string item = actor->getAnimation();
    setValueForScene("title", "_selectone", false);
    InterfaceRules::removeDraw(InterfaceRules::sceneValue("title", "_action").toString());
    startShakingScreen(0.01, 0.45);

    const Dynamic current = InterfaceRules::sceneValue("title", "_selectcurrent");
    const double slot = asNumber(current);
    // An index before the list, or none at all, places nothing into it.
    const Dynamic slots = InterfaceRules::sceneValue("title", "_select");
    if (slots.isArray() && std::isfinite(slot) && slot >= 0) {
        const int index = static_cast<int>(slot);
        // With one entry and slot 3, "no" is pushed twice, so that setAt writes right behind the
        // last entry.
        while (slots.length() < index) {
            slots.push("no");
        }
        slots.setAt(index, item);
    }
    // From here on the card counts as placed. This must come before the loop at the end, which
    // picks cards with a negative _id and would otherwise take this one for an unplaced card.
    _id = GameRules::number(current);
    actor->moveToLayer(engine->getLayerById(HUD_LAYER).get());
    // Kept as the game has it: an item without an entry is stored as -1.
    const Dynamic inventory = getGameAttribute("inventory");
    if (inventory.isMap()) {
        inventory.set(item, GameRules::number(inventory.get(item)) - 1);
    }

    const std::string slotName = current.toString();
    // An item card's animation is the name of its slot, so slot 2 is found as "2".
    for (const auto& card : InterfaceRules::liveOf(ITEM_CARD)) {
        if (card->getAnimation() == slotName) {
            actor->moveTo(card->getX(true), card->getY(true), 1, motion::Easing::elasticInOut);
            break;
        }
    }
    InterfaceRules::after<ActorEvents_127>(
        *this, 320, [](ActorEvents_127&) { sayToScene("title", "_customEvent_selectresume"); });
    for (const auto& card : InterfaceRules::liveOf(REWARD_CARD)) {
        if (GameRules::number(card->getValue("ActorEvents_127", "_id")) < 0) {
            InterfaceRules::burst6(actor, card, true);
        }
    }
}

// ActorEvents_131 reads and writes _id by name, so the registered name must stay.
void ActorEvents_127::define(runtime::Registry& registry) {
    registry.define<ActorEvents_127>("scripts.ActorEvents_127", "com.vantrel.behavior.ActorScript")
        .field("_id", &ActorEvents_127::_id)
        .method("_customEvent_spark", &ActorEvents_127::_customEvent_spark)
        .method("_customEvent_spark2", &ActorEvents_127::_customEvent_spark2);
    setNameMap("scripts.ActorEvents_127", {{"id", "_id"}});
}

} // namespace scripts
