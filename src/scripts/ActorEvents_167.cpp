#include "scripts/ActorEvents_167.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

namespace motion = com::vantrel::utils::motion;
using runtime::Dynamic;

namespace {

// Lines are centred this far right of the card's left edge.
constexpr double LINE_CENTRE = 49;

Dynamic runValue(std::string_view attribute) {
    return InterfaceRules::sceneValue("SceneEvents_0", attribute);
}

} // namespace

void ActorEvents_167::forwardMessage(std::string_view) {}

void ActorEvents_167::init() {
    // The creator sets the attributes in the same step, before the split.
    InterfaceRules::after<ActorEvents_167>(*this, 10, [](ActorEvents_167& self) { self.split(); });
    InterfaceRules::onPress<ActorEvents_167>(*this, m_press, [](ActorEvents_167& self) { self.press(); });
    InterfaceRules::onKilled<ActorEvents_167>(*this, m_killed, [](ActorEvents_167& self) { self.killed(); });
}

int ActorEvents_167::lineCount() const {
    return _dum2.length();
}

std::string ActorEvents_167::line(int i) const {
    return _dum2.at(i).toString();
}

void ActorEvents_167::split() {
    const std::string info = InterfaceRules::sceneValue("title", "_achinfo").get(_id).toString();
    _dum = InterfaceRules::split(info, '\\');
    _dum2 = InterfaceRules::split(_dum.at(0).toString(), ',');
    if (InterfaceRules::sceneFlag("SceneEvents_0", "_game")) {
        InterfaceRules::after<ActorEvents_167>(*this, 100, [](ActorEvents_167& self) { self.drawLines(); });
        InterfaceRules::after<ActorEvents_167>(*this, 1500, [](ActorEvents_167& self) { self.fadeAndRemove(); });
        InterfaceRules::after<ActorEvents_167>(*this, 1720, [](ActorEvents_167& self) { recycleActor(self.actor); });
    }
    // A reward card during a run draws its lines a second time, as the game always has.
    InterfaceRules::after<ActorEvents_167>(*this, 100, [](ActorEvents_167& self) {
        if (self._rew) {
            self.drawLines();
        }
    });
}

void ActorEvents_167::drawLines() {
    const int count = lineCount();
    const Dynamic styled = runValue("_drawachieve");
    for (int i = 0; i < count; ++i) {
        const std::string text = line(i);
        const double x = actor->getX(true) + LINE_CENTRE - InterfaceRules::textWidth(text) * 0.5;
        const double y = actor->getYCenter() - 3 * count + 7 * i;
        InterfaceRules::draw(text, x, y);
        if (styled.isArray()) {
            styled.push(_dum2.at(i));
        }
    }
}

void ActorEvents_167::fadeAndRemove() {
    actor->fadeTo(0, 0.22, motion::Easing::linear);
    const Dynamic styled = runValue("_drawachieve");
    for (int i = 0; i < lineCount(); ++i) {
        InterfaceRules::removeDraw(line(i));
        InterfaceRules::removeFrom(styled, _dum2.at(i));
    }
}

void ActorEvents_167::press() {
    InterfaceRules::click();
    if (InterfaceRules::sceneFlag("title", "_achievements")) {
        setValueForScene("title", "_achid", _id);
        setValueForScene("title", "_action", "achinfo");
        sayToScene("title", "_customEvent_action");
    }
    if (_rew && InterfaceRules::sceneFlag("title", "_chest")) {
        setValueForScene("title", "_achid", _id);
        const Dynamic pages = InterfaceRules::sceneValue("title", "_achievementslist");
        const int count = pages.length();
        for (int i = 0; i < count; ++i) {
            _dum = InterfaceRules::split(pages.at(i).toString(), ',');
            if (InterfaceRules::holds(_dum, _id)) {
                setValueForScene("title", "_achpage", i);
                break;
            }
        }
        setValueForScene("title", "_action", "goach");
        sayToScene("title", "_customEvent_action");
    }
}

// Only the first line is looked for: once it is neither shown nor waiting to be, the card leaves the
// others alone. A line still waiting counts, or a card gone within 120 ms of its draw leaves it behind.
void ActorEvents_167::killed() {
    if (lineCount() < 1 ||
        !Script::asBoolean(InterfaceRules::say("SceneEvents_0", "_customBlock_isDrawn", {_dum2.at(0)}))) {
        return;
    }
    const Dynamic styled = runValue("_drawachieve");
    const Dynamic blue = runValue("_drawachieveblue");
    for (int i = 0; i < lineCount(); ++i) {
        InterfaceRules::removeDraw(line(i));
        InterfaceRules::removeFrom(styled, _dum2.at(i));
        InterfaceRules::removeFrom(blue, _dum2.at(i));
    }
}

void ActorEvents_167::define(runtime::Registry& registry) {
    registry.define<ActorEvents_167>("scripts.ActorEvents_167", "com.vantrel.behavior.ActorScript")
        .field("_id", &ActorEvents_167::_id)
        .field("_dum", &ActorEvents_167::_dum)
        .field("_dum2", &ActorEvents_167::_dum2)
        .field("_rew", &ActorEvents_167::_rew);
    setNameMap("scripts.ActorEvents_167", {{"id", "_id"}, {"dum", "_dum"}, {"dum2", "_dum2"}, {"rew", "_rew"}});
}

} // namespace scripts
