#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/system/System.h"
#include "runtime/Map.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/Design_55_55_titleShared.h"
#include "scripts/GameRules.h"

#include <algorithm>
#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using com::vantrel::models::Actor;
using runtime::Dynamic;
using namespace title;

namespace {
double big() {
    return number(Script::getValueForScene("SceneEvents_0", "_big"));
}

ActorPtr button(const char* action, double x, double y) {
    const ActorPtr made = make(TITLE_BUTTON, x, y, 0);
    if (made) {
        made->switchAnimation(action);
    }
    return made;
}

// The big bubble of the title: the live one on the title's layer is taken again, so that coming back to
// the title does not stack bubbles; the character sheet's bubble on the HUD layer is left to it. The
// title's look is smaller than the default one, so the bubble is placed once it has it.
void bigBubble() {
    const double x = W() * 0.5 - 28;
    const double y = H() * 0.37 + big();
    ActorPtr bubble;
    for (const ActorPtr& candidate : live(BIGBUBBLE)) {
        if (candidate->getLayerID() == 0) {
            bubble = candidate;
            break;
        }
    }
    if (!bubble) {
        bubble = make(BIGBUBBLE, x, y, 0);
    }
    if (bubble) {
        bubble->switchAnimation("no");
        bubble->setXY(x, y, false, true);
    }
}

// A daily chest is due after more than 18 hours once the tutorial is played, or while two or more
// rewards wait; once due it waits across title screens until it is opened.
void playOrChest() {
    const double now = platform::system::System::wallClockMs();
    const double last = number(Script::getGameAttribute("lastchest"));
    bool due = now - last > CHEST_INTERVAL_MS && flag(Script::getGameAttribute("tutorial"));
    if (!due) {
        const runtime::Array* rewards = gameList("rewards");
        due = rewards && rewards->size() >= 2;
    }
    if (due) {
        Script::setGameAttribute("chest", true);
    }
    if (flag(Script::getGameAttribute("chest"))) {
        make(DAILY_CHEST, W() * 0.5 - 13, H() * 0.65, 0);
        return;
    }
    if (const ActorPtr play = button("play", W() * 0.5 - 7, H() * 0.7)) {
        play->shout("_customEvent_spark");
    }
}

bool kept(const std::string& type, const Design_55_55_title& self) {
    if (type == "DailyChest") {
        return self._action == "chest";
    }
    if (type == "Dolphin") {
        return self._action == "play" || self._reloadsave;
    }
    // Particles are kept too: each lives 601 ms, and bursting them again on quick page turns would
    // multiply them with every turn.
    return type == "BackgroundBubble" || type == "bigbubble" || type == "Sparkle" || type == "Particle";
}

} // namespace

void Design_55_55_title::init() {
    std::weak_ptr<runtime::Object> weak = weak_from_this();
    addWhenDrawingListener(nullptr, Dynamic::newFunction([weak](runtime::Args args) -> Dynamic {
                               const auto self = std::static_pointer_cast<Design_55_55_title>(weak.lock());
                               if (self && !args.empty()) {
                                   self->drawCountLabels(args[0]);
                               }
                               return {};
                           }));
}

std::vector<Design_55_55_title::CountLabel> Design_55_55_title::countLabels() const {
    std::vector<CountLabel> labels;
    if (!_chestdraw) {
        return labels;
    }
    const runtime::Map* inventory = gameMap("inventory");
    for (const ActorPtr& card : live(REWARD_CARD)) {
        const std::string& animation = card->getAnimation();
        if (animation == "no") {
            continue;
        }
        // An offered card keeps the default -1; a slot's chosen card holds its slot, and a text takes
        // the label away.
        const Dynamic id = card->getValue("ActorEvents_127", "_id");
        if (!id.isNumber() || !(id.asFloat() < 0)) {
            continue;
        }
        const Dynamic count = inventory ? inventory->get(animation) : Dynamic();
        std::string text = count.isNull() ? "0" : count.toString();
        const double x = card->getXCenter() - font13Width(text) * 0.5 + 1;
        const double y = card->getY(true) + card->getHeight() + 1;
        labels.push_back({std::move(text), x, y});
    }
    return labels;
}

void Design_55_55_title::drawCountLabels(const Dynamic& context) {
    if (!_chestdraw) {
        return;
    }
    const auto behavior = wrapper.lock();
    const auto g = context.objectAs<com::vantrel::graphics::G>();
    if ((behavior && !behavior->enabled) || !g) {
        return;
    }
    const auto font = Script::getFont(AQUA_FONT);
    for (const CountLabel& label : countLabels()) {
        g->translateToScreen();
        g->setFont(font);
        g->drawString(label.text, label.x, label.y);
    }
}

void Design_55_55_title::_customEvent_title() {
    GameRules::repairSavedAttributes();
    make(TITLE_LOGO, W() * 0.5 - 34, H() * 0.03 + big(), 0);
    later(*this, 500, [](Design_55_55_title& self) {
        bigBubble();
        const double row = std::floor(H() * 0.84 + 0.5);
        later(self, randomDelay(0.25, 1.5), [](auto&) { make(PAUSE_BUTTON, W() - 10, big() + 1, 2); });
        later(self, randomDelay(0.25, 1.5), [](auto&) { make(MUTE_BUTTON, W() - 18, big() + 2, 2); });
        later(self, randomDelay(0.25, 1.5), [row](auto&) { button("about", W() * 0.5 - 22, row); });
        later(self, randomDelay(0.25, 1.5), [](auto&) { playOrChest(); });
        later(self, randomDelay(0.25, 1.5), [row](auto&) { button("stats", W() * 0.5 + 8, row); });
        later(self, randomDelay(0.25, 1.5), [row](auto&) { button("infoblerb", W() * 0.5 - 7, row); });
        later(self, randomDelay(0.25, 1.5), [](auto&) { button("rate", 6, big() - 3); });
        later(self, 330, [](Design_55_55_title& scan) {
            scan._chestdrop = std::make_shared<runtime::Array>();
            if (const runtime::Map* unlocked = gameMap("achglobalmap")) {
                for (const runtime::Map::Entry& entry : *unlocked) {
                    if (number(entry.value) > 0) {
                        scan._chestdrop->emplace_back(entry.key);
                    }
                }
            }
            later(scan, 1500, [](Design_55_55_title& ready) { ready._title = true; });
        });
    });
}

void Design_55_55_title::_customEvent_slay() {
    Script::startShakingScreen(0.01, 0.45);
    if (_reloadsave && _action == "back") {
        for (const ActorPtr& bubble : live(BACKGROUND_BUBBLE)) {
            later(*this, randomDelay(0.33), [held = ActorHandle(bubble)](auto&) { burst(held); });
        }
    }
    com::vantrel::Engine* engine = Script::engine;
    if (!engine) {
        return;
    }
    // In ascending actor ID: the order of the random draws follows it.
    std::vector<ActorPtr> actors;
    for (auto item : engine->allActors) {
        if (item.value) {
            actors.push_back(item.value);
        }
    }
    std::sort(actors.begin(), actors.end(),
              [](const ActorPtr& a, const ActorPtr& b) { return a->ID < b->ID; });
    for (const ActorPtr& actor : actors) {
        if (actor->dead || actor->recycled || !actor->isOnScreenCache || kept(typeName(*actor), *this)) {
            continue;
        }
        later(*this, randomDelay(0.2), [held = ActorHandle(actor)](auto&) { burst(held); });
    }
}

} // namespace scripts
