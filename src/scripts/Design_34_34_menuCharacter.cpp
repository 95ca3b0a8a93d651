// The menu's character sheet: hearts, the selected power with its choosers, stats and relics.
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_34_34_menu.h"
#include "scripts/GameRules.h"
#include "scripts/MenuScreens.h"

#include <vector>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
// The same list serves drawing and removal, and removal goes by the text alone. x is not used when
// centredByScene is set.
struct SheetText {
    std::string text;
    double x;
    double y;
    // Placed by the run scene's centring block when drawn.
    bool centredByScene;
};

double stat(const MenuScreens::ActorPtr& player, const char* field) {
    return GameRules::number(player->getValue("Movement", field));
}

std::string relicLine(const MenuScreens::ActorPtr& player) {
    const bool revive = stat(player, "_revive") > 0;
    const bool magnet = stat(player, "_magnet") > 0;
    if (revive && magnet) {
        return "Revive and Magnet";
    }
    if (revive) {
        return "Revive Stone";
    }
    return magnet ? "Magnet Relic" : "";
}

// The sheet's texts for the player's current values, in drawing order.
std::vector<SheetText> sheetTexts(const MenuScreens::ActorPtr& player, const std::string& name) {
    const double w = Script::getScreenWidth();
    const double h = Script::getScreenHeight();
    const auto statText = [&](const char* label, const char* field) {
        return label + MenuScreens::numberText(player->getValue("Movement", field));
    };
    std::vector<SheetText> texts;
    // A power without a name in _VrennNames gives an empty string, and the line is left out.
    // Otherwise a name 40 wide on a screen 320 wide starts at 140.
    if (!name.empty()) {
        texts.push_back({name, w * 0.5 - MenuScreens::textWidth(name) / 2, h * 0.53, false});
    }
    texts.push_back({statText("FIR: ", "_firerate"), w / 2 - 26, h * 0.61, false});
    texts.push_back({statText("SPD: ", "_speed"), w / 2 + 8, h * 0.61, false});
    texts.push_back({statText("REG: ", "_regen"), w / 2 - 26, h * 0.68, false});
    texts.push_back({statText("BUF: ", "_buffdura"), w / 2 + 8, h * 0.68, false});
    const std::string relic = relicLine(player);
    if (!relic.empty()) {
        texts.push_back({relic, 0, h * 0.75, true});
    }
    return texts;
}

} // namespace

// Cuts the power to a whole number first, so 2.9 reads position 2, "Triple Shot".
std::string Design_34_34_menu::powerName(double power) const {
    const Dynamic name = _VrennNames.at(static_cast<int>(power));
    return name.isNull() ? std::string() : name.toString();
}

// Refused while a text actor is running; the page changes only when the save calls back.
void Design_34_34_menu::_customEvent_character() {
    if (!guardPasses()) {
        return;
    }
    _delay = true;
    MenuScreens::save([this] { buildCharacterSheet(); });
}

// The bubble and the hearts appear even without a player, but the choosers and texts need a live
// one. With _menu off and _char on, the "menu" control leads back from here.
void Design_34_34_menu::buildCharacterSheet() {
    const double w = Script::getScreenWidth();
    const double h = Script::getScreenHeight();
    _menu = false;
    clearPage();
    MenuScreens::create(BIGBUBBLE, w / 2 - 32, h * 0.04 + MenuScreens::sceneNumber("SceneEvents_0", "_big"),
                        HUD_LAYER);
    const int hearts = GameRules::heartIcons(MenuScreens::sceneNumber("SceneEvents_0", "_health"));
    for (int i = 1; i <= hearts; ++i) {
        if (const auto heart =
                MenuScreens::create(HEART_ICON, w / 2 - 21 + 8 * (i - 1), h * 0.45, HUD_LAYER)) {
            // Numbered from 1, as addHeart numbers its icons by health, and placed 8 apart: the
            // third heart stands 16 to the right of the first.
            heart->setValue("ActorEvents_11", "_id", i);
        }
    }
    for (const auto& player : MenuScreens::aliveOfType(DOLPHIN)) {
        MenuScreens::create(ABILITY_CHOOSER_LEFT, w * 0.03, h * 0.45, HUD_LAYER);
        MenuScreens::create(ABILITY_CHOOSER_RIGHT, w * 0.83, h * 0.45, HUD_LAYER);
        for (const SheetText& line : sheetTexts(player, powerName(stat(player, "_power")))) {
            MenuScreens::draw(line.text, line.centredByScene ? MenuScreens::centerit(line.text) : line.x,
                              line.y);
        }
    }
    _char = true;
    _customBlock_Makebutton("back", "back", w / 2 - 36, h * 0.87);
}

// Works the texts out again rather than remembering them, so it names the drawn lines only while
// the player's values are those they were drawn from. Code that changes a stat with the sheet open
// must take the old line down first: if _power alone went from 1 to 2, this would ask for "Triple
// Shot" while "Double Shot" stood on the screen.
void Design_34_34_menu::removeCharacterTexts() {
    _char = false;
    for (const auto& player : MenuScreens::aliveOfType(DOLPHIN)) {
        for (const SheetText& line : sheetTexts(player, powerName(stat(player, "_power")))) {
            MenuScreens::removeDraw(line.text);
        }
    }
}

} // namespace scripts
