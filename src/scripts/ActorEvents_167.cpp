#include "scripts/ActorEvents_167.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

#include <map>
#include <string>

namespace scripts {

namespace motion = com::vantrel::utils::motion;
using runtime::Dynamic;

namespace {

// Lines are centred this far right of the card's left edge.
constexpr double LINE_CENTRE = 49;

Dynamic runValue(std::string_view attribute) {
    return InterfaceRules::sceneValue("SceneEvents_0", attribute);
}

// A card's info split at the backslashes (`_dum`), and its first part, the title, at the commas (`_dum2`).
struct Split {
    Dynamic parts;
    Dynamic lines;
};

Split splitInfo(const std::string& info) {
    Split split{InterfaceRules::split(info, '\\'), Dynamic()};
    split.lines = InterfaceRules::split(split.parts.at(0).toString(), ',');
    return split;
}

// By the info text: the texts never change, and no card changes the lists it is given, so every card of
// an achievement shows the same lists. The first card splits every achievement's info at once, so that one
// first shown later, in a busy moment, allocates nothing for it.
const Split& splitOf(const Dynamic& achievements, const Dynamic& info) {
    static std::map<std::string, Split, std::less<>> made;
    if (made.empty()) {
        if (const runtime::Map* all = achievements.ifMap()) {
            for (const auto& entry : *all) {
                const std::string text = entry.value.toString();
                if (made.find(text) == made.end()) {
                    made.emplace(text, splitInfo(text));
                }
            }
        }
    }
    const std::string* text = info.ifString();
    auto found = text ? made.find(*text) : made.find(info.toString());
    if (found == made.end()) {
        const std::string other = info.toString();
        found = made.emplace(other, splitInfo(other)).first;
    }
    return found->second;
}

// The text of a title line: the list holds texts.
const std::string& textOf(const Dynamic& line, std::string& copy) {
    if (const std::string* text = line.ifString()) {
        return *text;
    }
    copy = line.toString();
    return copy;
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
    const Dynamic achievements = InterfaceRules::sceneValue("title", "_achinfo");
    const Split& split = splitOf(achievements, achievements.get(_id));
    _dum = split.parts;
    _dum2 = split.lines;
    if (InterfaceRules::sceneFlag("SceneEvents_0", "_game")) {
        InterfaceRules::after<ActorEvents_167>(*this, 100, [](ActorEvents_167& self) { self.drawLines(); });
        InterfaceRules::after<ActorEvents_167>(*this, 1500,
                                               [](ActorEvents_167& self) { self.fadeAndRemove(); });
        InterfaceRules::after<ActorEvents_167>(*this, 1720,
                                               [](ActorEvents_167& self) { recycleActor(self.actor); });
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
    std::string copy;
    for (int i = 0; i < count; ++i) {
        const Dynamic part = _dum2.at(i);
        const std::string& text = textOf(part, copy);
        const double x = actor->getX(true) + LINE_CENTRE - InterfaceRules::textWidth(text) * 0.5;
        const double y = actor->getYCenter() - 3 * count + 7 * i;
        // The line's own value: the same text, without a value made for it.
        InterfaceRules::drawValue(part.ifString() ? part : Dynamic(text), x, y);
        if (styled.isArray()) {
            styled.push(part);
        }
    }
}

void ActorEvents_167::fadeAndRemove() {
    actor->fadeTo(0, 0.22, motion::Easing::linear);
    const Dynamic styled = runValue("_drawachieve");
    std::string copy;
    for (int i = 0; i < lineCount(); ++i) {
        const Dynamic part = _dum2.at(i);
        InterfaceRules::removeDrawValue(part.ifString() ? part : Dynamic(textOf(part, copy)));
        InterfaceRules::removeFrom(styled, part);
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
    setNameMap("scripts.ActorEvents_167",
               {{"id", "_id"}, {"dum", "_dum"}, {"dum2", "_dum2"}, {"rew", "_rew"}});
}

} // namespace scripts
