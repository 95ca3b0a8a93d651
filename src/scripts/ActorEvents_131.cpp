/*
 * Runs the cards that stand for the slots of the title's _select list, with the slot number as
 * animation name. Soon after creation a card either makes a reward card for the item in its slot
 * or, for an empty slot, checks the inventory and marks itself with an overlay, another card of
 * this type showing "yes". A press gives a placed item back, then opens, switches or closes the
 * choice through the title's _selectscreen, _selectone and _selectcurrent; ActorEvents_127 does
 * the placing.
 */
#include "scripts/ActorEvents_131.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/ExpoInOut.h"
#include "com/vantrel/utils/motion/Linear.h"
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
constexpr const char* OVERLAY = "yes";
constexpr const char* EMPTY = "no";

// The entry of the title's slot list, "no" for an entry the list does not hold.
std::string selected(int index) {
    const Dynamic entry = InterfaceRules::sceneValue("title", "_select").at(index);
    return entry.isNull() ? EMPTY : entry.toString();
}

} // namespace

void ActorEvents_131::forwardMessage(std::string_view) {}

void ActorEvents_131::init() {
    _customEvent_spark2();
    InterfaceRules::after<ActorEvents_131>(*this, 120, [](ActorEvents_131& self) { self.checkSlot(); });
    InterfaceRules::onPress<ActorEvents_131>(*this, [](ActorEvents_131& self) { self.press(); });
}

// An unnamed card counts as slot 0. Callers that index the list first check for a finite,
// non-negative result, since a name need not be a number.
double ActorEvents_131::slot() const {
    const std::string& name = actor->getAnimation();
    return name.empty() ? 0 : asNumber(name);
}

// Keeps itself going: a round sets off its sparkles within 750 ms and the next round starts after
// 1250 ms at the earliest, so rounds do not overlap. _boo is read when a sparkle is due, so a slot
// found without stock stops sparkling although its timers run on.
void ActorEvents_131::_customEvent_spark2() {
    const int count = randomInt(0, 3);
    for (int i = 0; i < count; ++i) {
        InterfaceRules::after<ActorEvents_131>(*this, randomFloatBetween(0, 0.75) * 1000,
                                               [](ActorEvents_131& self) {
                                                   if (self._boo) {
                                                       InterfaceRules::sparkleAt(self.actor, 2);
                                                   }
                                               });
    }
    InterfaceRules::after<ActorEvents_131>(*this, randomFloatBetween(1.25, 3) * 1000,
                                           [](ActorEvents_131& self) { self._customEvent_spark2(); });
}

// Runs 120 ms after init, because a maker names the card only after creating it, as
// _customEvent_items does with its overlays. Those come here too and must leave at once, as they
// stand for no slot.
void ActorEvents_131::checkSlot() {
    if (actor->getAnimation() == OVERLAY) {
        return;
    }
    const double index = std::trunc(slot());
    const std::string item = std::isfinite(index) && index >= 0 ? selected(static_cast<int>(index)) : EMPTY;
    if (item == EMPTY) {
        _customEvent_items();
        return;
    }
    const auto card = InterfaceRules::make(REWARD_CARD, actor->getX(true), actor->getY(true), 0);
    if (!card) {
        return;
    }
    // A slot number as _id makes the reward card count as placed: its own press does nothing, and
    // press below finds it by this value.
    card->setValue("ActorEvents_127", "_id", actor->getAnimation());
    card->moveToLayer(engine->getLayerById(HUD_LAYER).get());
    card->switchAnimation(item);
}

// Stock is the sum over the slot's item keys, and an entry stored as -1 lowers it: counts of 2 and
// -1 give 1 and an overlay is made, 0 and -1 give -1 and none is.
void ActorEvents_131::_customEvent_items() {
    _boo = false;
    const double s = slot();
    const Dynamic inventory = getGameAttribute("inventory");
    if (const auto* kind = GameRules::slotKind(s); kind && inventory.isMap()) {
        double sum = 0;
        for (const char* key : kind->keys) {
            sum += GameRules::number(inventory.get(key));
        }
        _boo = sum > 0;
    }
    if (_boo) {
        const auto overlay = InterfaceRules::make(ITEM_CARD, actor->getX(true) - 2, actor->getY(true) - 2, 0);
        if (overlay) {
            overlay->setValue("ActorEvents_131", "_id", s);
            overlay->switchAnimation(OVERLAY);
        }
        return;
    }
    // Without stock, every overlay tagged with this slot goes, so the loop does not stop at the
    // first match.
    for (const auto& card : InterfaceRules::liveOf(ITEM_CARD)) {
        if (card->getAnimation() == OVERLAY &&
            GameRules::number(card->getValue("ActorEvents_131", "_id")) == s) {
            recycleActor(card);
        }
    }
}

void ActorEvents_131::press() {
    const std::string name = actor->getAnimation();
    if (name == OVERLAY) {
        return;
    }
    if (!InterfaceRules::sceneFlag("title", "_selectscreen") &&
        !InterfaceRules::sceneFlag("title", "_selectone")) {
        return;
    }
    InterfaceRules::click();
    startShakingScreen(0.01, 0.45);
    InterfaceRules::flash(actor);
    const double index = std::trunc(slot());
    const Dynamic slots = InterfaceRules::sceneValue("title", "_select");
    if (slots.isArray() && std::isfinite(index) && index >= 0) {
        slots.setAt(static_cast<int>(index), EMPTY);
    }
    InterfaceRules::burst20(actor, actor);

    for (const auto& button : InterfaceRules::liveOf(TITLE_BUTTON)) {
        InterfaceRules::burst6(actor, button, false);
        InterfaceRules::recycleLater(actor, button, 200);
    }

    for (const auto& card : InterfaceRules::liveOf(REWARD_CARD)) {
        const Dynamic id = card->getValue("ActorEvents_127", "_id");
        // The placed item goes back: its count rises by one, so a count that placing took to -1
        // returns to 0. The card is recycled after 1250 ms, when its 750 ms move and fade are
        // over.
        if (id.toString() == name) {
            card->moveTo(getScreenWidth() * randomFloatBetween(0.25, 0.75), getScreenHeight() * 0.9, 0.75,
                         motion::Easing::expoInOut);
            const Dynamic inventory = getGameAttribute("inventory");
            if (inventory.isMap()) {
                const std::string& item = card->getAnimation();
                inventory.set(item, GameRules::number(inventory.get(item)) + 1);
            }
            InterfaceRules::particles(actor, card, 20, 0.75, 8, 2);
            card->fadeTo(0, 0.75, motion::Easing::linear);
            InterfaceRules::recycleLater(actor, card, 1250);
        }
        if (GameRules::number(id) < 0) {
            InterfaceRules::burst6(actor, card, true);
        }
    }

    if (InterfaceRules::sceneFlag("title", "_selectscreen")) {
        setValueForScene("title", "_selectscreen", false);
        setValueForScene("title", "_selectcurrent", name);
        const Dynamic drawn = InterfaceRules::sceneValue("title", "_chestdrop");
        for (int i = 0; i < drawn.length(); ++i) {
            const std::string text = drawn.at(i).toString();
            InterfaceRules::after<ActorEvents_131>(
                *this, randomFloatBetween(0, 0.2) * 1000,
                [text](ActorEvents_131&) { InterfaceRules::removeDraw(text); });
        }
        InterfaceRules::after<ActorEvents_131>(
            *this, 330, [](ActorEvents_131&) { sayToScene("title", "_customEvent_selectone"); });
    }
    // A choice is already open. With slot 1 current, a press on slot 2 makes 2 current and asks
    // for a new choice, while a press on slot 1 closes the choice and resumes.
    if (InterfaceRules::sceneFlag("title", "_selectone")) {
        setValueForScene("title", "_selectone", false);
        InterfaceRules::removeDraw(InterfaceRules::sceneValue("title", "_action").toString());
        if (InterfaceRules::sceneValue("title", "_selectcurrent").toString() != name) {
            setValueForScene("title", "_selectcurrent", name);
            InterfaceRules::after<ActorEvents_131>(
                *this, 330, [](ActorEvents_131&) { sayToScene("title", "_customEvent_selectone"); });
        } else {
            InterfaceRules::after<ActorEvents_131>(
                *this, 330, [](ActorEvents_131&) { sayToScene("title", "_customEvent_selectresume"); });
        }
    }
}

// _id must stay registered, as overlays are tagged and found through it by name.
void ActorEvents_131::define(runtime::Registry& registry) {
    registry.define<ActorEvents_131>("scripts.ActorEvents_131", "com.vantrel.behavior.ActorScript")
        .field("_boo", &ActorEvents_131::_boo)
        .field("_id", &ActorEvents_131::_id)
        .method("_customEvent_items", &ActorEvents_131::_customEvent_items)
        .method("_customEvent_spark2", &ActorEvents_131::_customEvent_spark2);
    setNameMap("scripts.ActorEvents_131", {{"boo", "_boo"}, {"id", "_id"}});
}

} // namespace scripts
