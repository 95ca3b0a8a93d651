// The shop's choice step: describing an item, declining, leaving, and selling with its achievements.
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/ElasticInOut.h"
#include "runtime/Map.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_22_22_vendor.h"
#include "scripts/GameRules.h"
#include "scripts/MenuScreens.h"

#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
double stat(const Design_22_22_vendor::ActorPtr& player, const char* field) {
    return GameRules::number(player->getValue("Movement", field));
}

// `condition` is tested first, so the locked lookup is skipped for a sale that earns nothing.
void unlockIfLocked(const std::string& key, bool condition) {
    if (condition && GameRules::isAchievementLocked(key)) {
        GameRules::unlockAchievement(key);
    }
}

} // namespace

// Handles both stages of a purchase. With `_main` set it describes the item and schedules
// offerCheck(); with `_confirm` set it acts on the answer. Each flag is cleared as it is used, so
// one press can't run the same stage twice.
void Design_22_22_vendor::choose() {
    _actionboolean = false;
    if (_main) {
        _main = false;
        _item = _action;
        const Dynamic text = _ItemText.get(_item);
        _phrase = MenuScreens::splitList(text.isNull() ? std::string() : text.toString());
        // "goodbye" passes through the same description stage but has no price line.
        if (_item != "goodbye") {
            _phrase.push("Costs " + MenuScreens::numberText(_cost.get(_item)) + " rings");
        }
        _customEvent_phrase();
        // The wait covers the whole phrase, price line included, because phraseTime() is called
        // after both have been set up.
        MenuScreens::later(phraseTime(), [this] { offerCheck(); });
    }
    if (!_confirm) {
        return;
    }
    // The buttons go before the answer is handled, since "deny" goes straight back to
    // _customEvent_main().
    MenuScreens::recycleType(SHOP_BUTTON);
    _confirm = false;
    if (_action == "deny") {
        _customEvent_main();
    } else if (_action == "confirm") {
        if (_item == "goodbye") {
            leave();
        } else {
            sell();
        }
    }
}

// Slides the keeper off to x = -25 and starts the next wave after 1.5 s. The keeper is recycled at
// 3 s, later than the longest slide of 2.5 s.
void Design_22_22_vendor::leave() {
    for (const auto& keeper : MenuScreens::aliveOfType(SHOPKEEPER)) {
        keeper->moveTo(-25, Script::getScreenHeight() * 0.15, Script::randomFloatBetween(1.5, 2.5),
                       com::vantrel::utils::motion::Easing::elasticInOut);
        // A run that ended meanwhile must not start a wave on the game-over screen.
        MenuScreens::later(1500, [] {
            if (Script::asBoolean(Script::getValueForScene("SceneEvents_0", "_game"))) {
                Script::shoutToScene("_customEvent_wave");
            }
        });
        // The keeper is captured by value and checked again, as it may have gone before the timer
        // runs.
        MenuScreens::later(3000, [keeper] {
            if (MenuScreens::alive(keeper)) {
                Script::recycleActor(keeper);
            }
        });
    }
}

// Charges first, then delivers. The order matters for hearts, because sellHeart() draws a new cost
// for the next one.
void Design_22_22_vendor::sell() {
    Script::setValueForScene("SceneEvents_0", "_rings",
                             MenuScreens::sceneNumber("SceneEvents_0", "_rings") - price(_item));
    MenuScreens::later(120, [this] { _customEvent_main(); });
    if (_item == "heart") {
        sellHeart();
        return;
    }
    // Stats are raised by apply() before checkAchievements() reads them, so this sale counts
    // towards its own achievements.
    for (const auto& player : MenuScreens::aliveOfType(DOLPHIN)) {
        GameRules::playEffect("pickup1");
        apply(player);
        checkAchievements(player);
    }
}

void Design_22_22_vendor::sellHeart() {
    GameRules::playEffect("pickup1");
    // The next heart costs the random draw plus one ring per ten full waves: at wave 25 the added
    // part is floor(2.5) = 2.
    _cost.set("heart", Script::randomInt(2, 3) +
                           std::floor(MenuScreens::sceneNumber("SceneEvents_0", "_currentwave") / 10));
    const double health = MenuScreens::sceneNumber("SceneEvents_0", "_health") + 1;
    Script::setValueForScene("SceneEvents_0", "_health", health);
    // Icons stand 8 px apart, starting at x = 1. Reaching 4 health puts the new one at (4 - 1) * 8
    // + 1 = 25.
    if (const auto icon =
            MenuScreens::create(HEART_ICON, (health - 1) * 8 + 1,
                                MenuScreens::sceneNumber("SceneEvents_0", "_big") + 1, HUD_LAYER)) {
        // The icon's `_id` is the health value it stands for, counted from 1.
        icon->setValue("ActorEvents_11", "_id", health);
    }
}

// Tries powers, then relics, then stats, and returns at the first match. An item in none of these
// groups changes nothing here.
void Design_22_22_vendor::apply(const ActorPtr& player) {
    for (int k = 1; k < _powers.length(); ++k) {
        if (_powers.at(k) == Dynamic(_item)) {
            // Buying a power also selects it at once, by its index in `_powers`.
            player->setValue("Movement", "_power", k);
            _button2 = "no";
            Dynamic owned = player->getValue("Movement", "_unlockedpowers");
            // A missing list is created and stored before the push, so this relies on `owned` and
            // the stored value sharing one array.
            if (!owned.isArray()) {
                owned = Dynamic::newArray();
                player->setValue("Movement", "_unlockedpowers", owned);
            }
            owned.push(k);
            recordAbility(_item);
            return;
        }
    }
    if (_item == "magnet" || _item == "revive") {
        const bool magnet = _item == "magnet";
        player->setValue("Movement", magnet ? "_magnet" : "_revive", 1);
        _button2 = "no";
        // The relic just bought is known to be owned, so only the other one needs checking.
        unlockIfLocked("bothrelic", stat(player, magnet ? "_revive" : "_magnet") > 0);
        return;
    }
    // The item key with an underscore in front is the field name: "speed" raises `_speed` by 1.
    for (const char* key : {"speed", "firerate", "regen", "buffdura"}) {
        if (_item == key) {
            const std::string field = std::string("_") + key;
            player->setValue("Movement", field, stat(player, field.c_str()) + 1);
            _button1 = "no";
            return;
        }
    }
}

// Keeps a comma-separated record of the powers bought, under "powers" in the "total" map, and adds
// each key once. Recording stops once "eachpower" is unlocked.
void Design_22_22_vendor::recordAbility(const std::string& key) {
    if (!GameRules::isAchievementLocked("eachpower")) {
        return;
    }
    runtime::Map& total = MenuScreens::gameMap("total");
    const Dynamic recorded = total.get("powers");
    const std::string text = recorded.isNull() ? std::string() : recorded.toString();
    const Dynamic entries = MenuScreens::splitList(text);
    for (int i = 0; i < entries.length(); ++i) {
        if (entries.at(i) == Dynamic(key)) {
            return;
        }
    }
    total.set("powers", text + "," + key);
    // `entries` was split before the new key was appended, so 6 is the length of the old list, not
    // the new one.
    unlockIfLocked("eachpower", entries.length() == 6);
}

void Design_22_22_vendor::checkAchievements(const ActorPtr& player) {
    const double speed = stat(player, "_speed");
    const double buffdura = stat(player, "_buffdura");
    const double firerate = stat(player, "_firerate");
    const double regen = stat(player, "_regen");
    // One stat above 5 is enough, but `buffdura` doesn't count towards this one.
    unlockIfLocked("stat6", speed > 5 || firerate > 5 || regen > 5);
    unlockIfLocked("allpower", player->getValue("Movement", "_unlockedpowers").length() == 7);
    // Only the first of the three still locked is tested at this sale.
    if (GameRules::isAchievementLocked("allstat2")) {
        unlockIfLocked("allstat2", speed > 1 && buffdura > 1 && firerate > 1 && regen > 1);
    } else if (GameRules::isAchievementLocked("allstat3")) {
        unlockIfLocked("allstat3", speed > 2 && buffdura > 2 && firerate > 2 && regen > 2);
    } else if (GameRules::isAchievementLocked("maxstat")) {
        // `buffdura` has a lower bar than the others: 6, 6 and 6 with a `buffdura` of 4 qualifies.
        unlockIfLocked("maxstat", speed > 5 && buffdura > 3 && firerate > 5 && regen > 5);
    }
}

} // namespace scripts
