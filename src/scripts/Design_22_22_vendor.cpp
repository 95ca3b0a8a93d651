/*
 * Runs the shop scene as a chain of timed steps. _customEvent_vendor brings in the keeper and
 * picks the two varying offers, welcome sets the wave's prices and greets, and _customEvent_main
 * speaks a phrase and then shows the buttons. _customEvent_action clears them and goes on to
 * choose, while offerCheck either asks for confirmation or refuses and returns to the main step.
 * The steps share _phrase, the text now on screen, so it has to be cleared before the next one is
 * said.
 */
#include "scripts/Design_22_22_vendor.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/ElasticOut.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"
#include "scripts/MenuScreens.h"

#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
double W() {
    return Script::getScreenWidth();
}
double H() {
    return Script::getScreenHeight();
}

double movement(const Design_22_22_vendor::ActorPtr& player, const char* field) {
    return GameRules::number(player->getValue("Movement", field));
}

} // namespace

Design_22_22_vendor::Design_22_22_vendor(runtime::Args args) : SceneScript(args) {
    // The order matters: the numbers in the player's _unlockedpowers are indexes into this list,
    // so 1 is doubleshot and 7 whirlpoolblast.
    _powers = Dynamic::newArray({"0", "doubleshot", "tripleshot", "spreadshot", "piercingwave",
                                 "bubbleshield", "explosiveshot", "whirlpoolblast"});
    _phrase = Dynamic::newArray();
    _stats = Dynamic::newArray();
    // Commas part the lines of a phrase; say splits the text there, so a comma cannot be shown as
    // such.
    _phrases = Dynamic::newArray(
        {"I offer the,finest wares,in the sea!", "Got any rings?,Check out what,I got in stock!",
         "These creatures,sure are mighty,aggressive!", "I found some,interesting items,around here!"});
    _ItemText = Dynamic::newMap();
    _cost = Dynamic::newMap();
    struct Item {
        const char* key;
        const char* text;
        const char* cost;
    };
    // Costs are kept as text and turned into numbers by price. Those of heart and revive are only
    // starting values, as welcome sets both anew.
    for (const Item& item : std::initializer_list<Item>{
             {"goodbye", "Shall I be,on my way?", "0"},
             {"heart", "Heart,Restores 1 Health", "4"},
             {"doubleshot", "Double Shot,Fire 2 vrenn waves", "2"},
             {"tripleshot", "Triple Shot,Fires 3 vrenn waves", "3"},
             {"spreadshot", "Spread Shot,Fires 5 vrenn waves", "5"},
             {"piercingwave", "Piercing Wave,Pierces through all,creatures slain", "3"},
             {"bubbleshield", "Bubble Shield,Creates a temporary,barrier to hide inside.", "4"},
             {"explosiveshot", "Explosive Shot,Fires an explosive,but dangerous wave", "5"},
             {"whirlpoolblast", "Whirlpool Blast,Knocks all enemies,and projectiles back.", "4"},
             {"speed", "Speed,10% permanent,speed boost", "3"},
             {"firerate", "Fire Rate,10% permanent,fire rate buff", "5"},
             {"regen", "Vrenn Regen,10% permanent,vrenn regen", "4"},
             {"buffdura", "Buff Duration,30% permanent,buff duration boost", "4"},
             {"magnet", "Magnet Relic,Specially designed,for Ring metals.", "12"},
             {"revive", "Revive Stone,An ancient relic,beaming with energy.", "18"}}) {
        _ItemText.set(item.key, item.text);
        _cost.set(item.key, item.cost);
    }
}

void Design_22_22_vendor::init() {
    // Added once for the whole scene; drawPrices itself decides at each drawing whether there is
    // anything to show.
    addWhenDrawingListener(nullptr, Dynamic::newFunction([this](runtime::Args args) -> Dynamic {
                               drawPrices(args.empty() ? Dynamic() : args[0]);
                               return {};
                           }));
}

double Design_22_22_vendor::price(const std::string& item) const {
    return GameRules::number(_cost.get(item));
}

// Lines come and go 100 ms apart, so a phrase of three lines needs 300 ms. It reads the current
// _phrase, so a call after say measures the new text.
double Design_22_22_vendor::phraseTime() const {
    return _phrase.length() * 100.0;
}

// Replaces _phrase at once, and with it the only record of which lines to remove: call
// _customEvent_endphrase for the old text first.
void Design_22_22_vendor::say(const std::string& text) {
    _phrase = MenuScreens::splitList(text);
    _customEvent_phrase();
}

void Design_22_22_vendor::_customEvent_vendor() {
    // Created beyond the right edge, from where the move below brings the keeper to the middle.
    const auto keeper = MenuScreens::create(SHOPKEEPER, W() + 30, H() * 0.5 - 50, PLAY_LAYER);
    _stats = Dynamic::newArray();
    for (const auto& player : MenuScreens::aliveOfType(DOLPHIN)) {
        firstOffer(player);
        secondOffer(player);
    }
    if (keeper) {
        keeper->moveTo(GameRules::roundHalfUp(W() * 0.5 - keeper->getWidth() * 0.5),
                       GameRules::roundHalfUp(H() * 0.5 - 50), Script::randomFloatBetween(0.75, 2.5),
                       com::vantrel::utils::motion::Easing::elasticOut);
    }
    // Timed from here and not from the keeper's arrival, which takes 0.75 to 2.5 s, so the
    // greeting may come while it is still moving.
    MenuScreens::later(750, [this] { welcome(); });
}

// Offers a permanent boost at random from those still below their limit, 6 for regen, speed and
// firerate and 4 for buffdura. "no" stands for an empty offer, which showButtons leaves out.
void Design_22_22_vendor::firstOffer(const ActorPtr& player) {
    if (movement(player, "_regen") < 6) {
        _stats.push("regen");
    }
    if (movement(player, "_speed") < 6) {
        _stats.push("speed");
    }
    if (movement(player, "_firerate") < 6) {
        _stats.push("firerate");
    }
    if (movement(player, "_buffdura") < 4) {
        _stats.push("buffdura");
    }
    _button1 = _stats.length() > 0 ? _stats.at(Script::randomInt(0, _stats.length() - 1)).toString() : "no";
}

void Design_22_22_vendor::secondOffer(const ActorPtr& player) {
    _stats = Dynamic::newArray();
    // Copied entry by entry, so that striking out owned powers leaves _powers and its indexes
    // whole.
    for (int i = 0; i < _powers.length(); ++i) {
        _stats.push(_powers.at(i));
    }
    const Dynamic owned = player->getValue("Movement", "_unlockedpowers");
    for (int n = 0; n < owned.length(); ++n) {
        const double index = std::trunc(GameRules::number(owned.at(n)));
        // Numbers outside the list name no power and are passed over; the fraction has been cut
        // off before the test.
        if (index < 0 || index >= _powers.length()) {
            continue;
        }
        const Dynamic key = _powers.at(static_cast<int>(index));
        runtime::Array& candidates = *_stats.arrayPtr();
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            if (*it == key) {
                candidates.erase(it);
                // Erasing makes the iterator invalid, so the loop must end here; each key stands
                // in the list once anyway.
                break;
            }
        }
    }
    const double rings = MenuScreens::sceneNumber("SceneEvents_0", "_rings");
    const double wave = MenuScreens::sceneNumber("SceneEvents_0", "_currentwave");
    // More than 11 whole rings means at least the magnet's cost of 12, so it is offered only to a
    // player who can pay.
    if (rings > 11) {
        if (movement(player, "_magnet") < 1) {
            _stats.push("magnet");
        }
        // Follows the revive price set in welcome: at wave 25 the limit is 3 * 2 + 13 = 19, so 20
        // rings are needed, which is just the price of 3 * 2 + 14.
        if (rings > 3 * std::floor(wave / 10) + 13 && movement(player, "_revive") < 1) {
            _stats.push("revive");
        }
    }
    // The first entry is the basic shot's placeholder, never sold.
    _button2 = _stats.length() > 1 ? _stats.at(Script::randomInt(1, _stats.length() - 1)).toString() : "no";
}

void Design_22_22_vendor::welcome() {
    // Prices rise with every ten waves: wave 25 gives 2, so revive costs 20 and a heart 4 or 5.
    // Set before the buttons appear, so the drawn price is the one charged against.
    const double tens = std::floor(MenuScreens::sceneNumber("SceneEvents_0", "_currentwave") / 10);
    _cost.set("revive", 3 * tens + 14);
    _cost.set("heart", Script::randomInt(2, 3) + tens);
    say("Welcome Traveler!");
    MenuScreens::later(1250, [this] {
        _customEvent_endphrase();
        MenuScreens::later(250, [this] { _customEvent_main(); });
    });
}

void Design_22_22_vendor::_customEvent_phrase() {
    _actionboolean = true;
    // The flag ends up false if there is at least one line, and stays true for an empty phrase.
    for (int i = 0; i < _phrase.length(); ++i) {
        _actionboolean = false;
        const std::string line = _phrase.at(i).toString();
        // Line and index are captured by value, so a later say cannot change what this task draws.
        // Lines stand 8 apart from 26 above the middle: the third, with i = 2, is at 16 - 26 = -10
        // from it.
        MenuScreens::later(i * 100.0, [line, i] {
            MenuScreens::draw(line, W() * 0.5 - MenuScreens::textWidth(line) * 0.5, H() * 0.5 + 8 * i - 26);
        });
    }
}

// Removes the lines in the order they came, the first at once. Each task holds its own copy of the
// text, by which the line is found, so _phrase may be replaced as soon as this returns.
void Design_22_22_vendor::_customEvent_endphrase() {
    for (int i = 0; i < _phrase.length(); ++i) {
        const std::string line = _phrase.at(i).toString();
        MenuScreens::later(i * 100.0, [line] { MenuScreens::removeDraw(line); });
    }
}

void Design_22_22_vendor::_customEvent_main() {
    say(_phrases.at(Script::randomInt(0, _phrases.length() - 1)).toString());
    // The phrase was replaced by say just before, so the wait fits its own number of lines.
    MenuScreens::later(phraseTime(), [this] { showButtons(); });
}

void Design_22_22_vendor::showButtons() {
    const auto offer = [](const std::string& key, double x) {
        if (const auto button = MenuScreens::create(SHOP_BUTTON, x, H() * 0.5 + 9, PLAY_LAYER)) {
            button->switchAnimation(key);
        }
    };
    if (_button1 != "no") {
        offer(_button1, W() * 0.25 - 7);
    }
    if (_button2 != "no") {
        offer(_button2, W() * 0.5 - 7);
    }
    offer(_button3, W() * 0.75 - 7);
    // This one gets no switchAnimation and keeps the look it is created with.
    MenuScreens::create(SHOP_BUTTON, W() * 0.5 - 7, H() * 0.77, PLAY_LAYER);
    // Set last, so that drawPrices starts only when the buttons are there.
    _main = true;
}

void Design_22_22_vendor::drawPrices(const Dynamic& context) {
    const auto g = context.objectAs<com::vantrel::graphics::G>();
    if (!g || !MenuScreens::enabled(*this) || !_main || !Script::engine || Script::engine->isPaused() ||
        Script::asBoolean(Script::getValueForScene("SceneEvents_0", "_totitledebug"))) {
        return;
    }
    for (const auto& button : MenuScreens::aliveOfType(SHOP_BUTTON)) {
        // Leaving costs nothing, so no price is drawn under that button.
        if (button->getAnimation() == "goodbye") {
            continue;
        }
        if (const auto font = Script::getFont(AQUA_FONT)) {
            g->setFont(font);
        }
        // A button's animation name is also its key in _cost, so the price always follows the
        // picture shown.
        g->drawString(MenuScreens::numberText(_cost.get(button->getAnimation())), button->getX(true) + 5,
                      button->getY(true) + button->getHeight() + 1);
    }
}

void Design_22_22_vendor::_customEvent_action() {
    GameRules::playEffect("bubble1");
    _actionboolean = true;
    // The buttons go before the wait, so no second choice can be made on them while the text
    // clears.
    MenuScreens::recycleType(SHOP_BUTTON);
    _customEvent_endphrase();
    // With three lines the last is removed after 200 ms and choose runs after 300, when the place
    // for new text is free.
    MenuScreens::later(phraseTime(), [this] { choose(); });
}

void Design_22_22_vendor::offerCheck() {
    // Tested before the price, so a player with 5 health hears of full hearts even when short of
    // rings.
    if (_item == "heart" && MenuScreens::sceneNumber("SceneEvents_0", "_health") >= 5) {
        refuse("You're full,on hearts!");
        return;
    }
    // Having exactly the price is enough.
    if (price(_item) <= MenuScreens::sceneNumber("SceneEvents_0", "_rings")) {
        for (const auto& [key, x] :
             {std::pair<const char*, double>{"deny", W() * 0.25 - 7}, {"confirm", W() * 0.75 - 7}}) {
            if (const auto button = MenuScreens::create(SHOP_BUTTON, x, H() * 0.65, PLAY_LAYER)) {
                button->switchAnimation(key);
            }
        }
        _confirm = true;
        return;
    }
    refuse("You don't have,enough rings,for that!");
}

// Leaves the present text up for 750 ms, clears it, shows the refusal for another 750 ms and
// returns to the main step. With three lines in both texts that takes 750 + 300 + 750 + 300 = 2100
// ms. The text is copied into each task, as the reference is gone by the time they run.
void Design_22_22_vendor::refuse(const std::string& text) {
    MenuScreens::later(750, [this, text] {
        _customEvent_endphrase();
        MenuScreens::later(phraseTime(), [this, text] {
            say(text);
            MenuScreens::later(750, [this] {
                _customEvent_endphrase();
                // By now _phrase is the refusal, so this wait is counted from its lines and not
                // from those of the earlier text.
                MenuScreens::later(phraseTime(), [this] { _customEvent_main(); });
            });
        });
    });
}

void Design_22_22_vendor::registerClass(runtime::Registry& registry) {
    using T = Design_22_22_vendor;
    // Wraps a member function so that it can be called by name; only the five _customEvent_
    // methods are registered, the other steps are reached through them.
    const auto event = [](void (T::*handler)()) { return MenuScreens::event<T>(handler); };
    registry.define<T>("scripts.Design_22_22_vendor", "com.vantrel.behavior.SceneScript")
        .field("_action", &T::_action)
        .field("_item", &T::_item)
        .field("_main", &T::_main)
        .field("_button1", &T::_button1)
        .field("_button2", &T::_button2)
        .field("_button3", &T::_button3)
        .field("_powers", &T::_powers)
        .field("_confirm", &T::_confirm)
        .field("_line1", &T::_line1)
        .field("_line2", &T::_line2)
        .field("_phrase", &T::_phrase)
        .field("_phrases", &T::_phrases)
        .field("_itemtext2", &T::_itemtext2)
        .field("_ItemText", &T::_ItemText)
        .field("_cost", &T::_cost)
        .field("_stats", &T::_stats)
        .field("_actionboolean", &T::_actionboolean)
        .method("_customEvent_vendor", event(&T::_customEvent_vendor))
        .method("_customEvent_action", event(&T::_customEvent_action))
        .method("_customEvent_phrase", event(&T::_customEvent_phrase))
        .method("_customEvent_endphrase", event(&T::_customEvent_endphrase))
        .method("_customEvent_main", event(&T::_customEvent_main));
    Script::setNameMap("scripts.Design_22_22_vendor", {{"action", "_action"},
                                                       {"item", "_item"},
                                                       {"main", "_main"},
                                                       {"button1", "_button1"},
                                                       {"button2", "_button2"},
                                                       {"button3", "_button3"},
                                                       {"powers", "_powers"},
                                                       {"confirm", "_confirm"},
                                                       {"line1", "_line1"},
                                                       {"line2", "_line2"},
                                                       {"phrase", "_phrase"},
                                                       {"phrases", "_phrases"},
                                                       {"itemtext2", "_itemtext2"},
                                                       {"ItemText", "_ItemText"},
                                                       {"cost", "_cost"},
                                                       {"stats", "_stats"},
                                                       {"actionboolean", "_actionboolean"}});
}

} // namespace scripts
