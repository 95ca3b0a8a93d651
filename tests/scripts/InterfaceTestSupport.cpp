/*
 * Replaces scene behaviours and the movement behaviour with doubles that store attribute writes,
 * so that interface actors can be tested by what they write and say. Setup runs in a fixed order:
 * the real scripts are left out, the doubles are registered under the same names, and then the
 * game starts. During a test, attribute access goes through the registered getters and setters
 * into a double's `values` map. The log readers split each message at its first ": ", with the
 * step number before it and the text after it.
 */
#include "scripts/InterfaceTestSupport.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"

#include <cmath>
#include <map>
#include <string_view>
#include <utility>

namespace gametest {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

// Keeps every attribute written to it; numbers are kept as numbers, as the real behaviours' fields do.
template <class Base>
class StandIn : public Base {
public:
    using Base::Base;
    // Starts empty, so an attribute that was not written yet reads as a null Dynamic through the
    // getter in `defineStandIn`.
    std::map<std::string, Dynamic, std::less<>> values;
};

struct Field {
    const char* name;
    // When true, the setter passes the value through `Script::asNumber` before it is stored, so a
    // test reads back a number whatever was written.
    bool number = false;
};

template <class Base>
auto defineStandIn(const std::string& className, std::initializer_list<Field> fields,
                   std::initializer_list<std::pair<const char*, Dynamic>> answers = {}) {
    // The parent name must agree with Base. Every Base other than ActorScript gets the SceneScript
    // name, so a third kind of base would need a branch of its own.
    auto builder = runtime::Registry::global().define<StandIn<Base>>(
        className, std::is_same_v<Base, com::vantrel::behavior::ActorScript>
                       ? "com.vantrel.behavior.ActorScript"
                       : "com.vantrel.behavior.SceneScript");
    for (const Field& field : fields) {
        // Copied into locals because the accessors capture them by value and are called long after
        // this loop and the initializer list are gone.
        const std::string name = field.name;
        const bool number = field.number;
        builder.info().addField(
            name,
            [name](runtime::Object& o) {
                auto& self = dynamic_cast<StandIn<Base>&>(o);
                const auto found = self.values.find(name);
                return found == self.values.end() ? Dynamic() : found->second;
            },
            [name, number](runtime::Object& o, const Dynamic& v) {
                auto& self = dynamic_cast<StandIn<Base>&>(o);
                self.values[name] = number ? Dynamic(Script::asNumber(v)) : v;
            });
    }
    for (const auto& [message, answer] : answers) {
        // A named copy for the lambda to own, since the list behind `answers` ends with the call.
        // Each call of the method gives this same value and ignores its arguments.
        const Dynamic result = answer;
        builder.method(message, [result](StandIn<Base>&, runtime::Args) { return result; });
    }
    return builder;
}

// Linear search by Dynamic equality; an empty list gives false.
bool holdsText(const Dynamic& list, const Dynamic& text) {
    for (int i = 0; i < list.length(); ++i) {
        if (list.at(i) == text) {
            return true;
        }
    }
    return false;
}

} // namespace

void InterfaceTest::startSettled() {
    startWithStandIns();
    // The first step has to run before the log is cleared, otherwise what is said in it would turn
    // up in a test's own expectations.
    step();
    clearMessages();
}

void InterfaceTest::startWithStandIns() {
    leaveOut({"scripts.SceneEvents_0", "scripts.Design_55_55_title", "scripts.Design_53_53_gameover",
              "scripts.Design_34_34_menu", "scripts.Design_68_68_soundblocks", "scripts.Design_9_9_grid",
              "scripts.Design_39_39_touchzone", "scripts.Design_22_22_vendor",
              "scripts.Design_2_2_VerticleShooterMovement", "scripts.ActorEvents_0",
              "scripts.Design_8_8_CannotExitScreen", "scripts.Design_42_42_button2"});
    using com::vantrel::behavior::ActorScript;
    using com::vantrel::behavior::SceneScript;
    defineStandIn<SceneScript>("scripts.SceneEvents_0",
                               {{"_game"},
                                {"_currentwave"},
                                {"_Draw"},
                                {"_PauseDraw"},
                                {"_drawachieve"},
                                {"_drawachieveblue"},
                                {"_tracklist"},
                                {"_slur"},
                                {"_big"},
                                {"_pendingDraw"}},
                               {{"_customBlock_centerit", Dynamic(CENTRED_X)}})
        // Shown, or drawn and still waiting to be listed (`_pendingDraw`).
        .method("_customBlock_isDrawn", [](StandIn<SceneScript>& self, runtime::Args args) {
            const Dynamic text = args.empty() ? Dynamic() : args[0];
            // Indexing with [] adds a null entry for an unwritten list, which a later read through
            // the getter cannot tell from a missing one.
            return holdsText(self.values["_Draw"], text) || holdsText(self.values["_pendingDraw"], text);
        });
    defineStandIn<SceneScript>("scripts.Design_55_55_title", {{"_action"},
                                                              {"_title"},
                                                              {"_chest"},
                                                              {"_chestdrop"},
                                                              {"_chestrewardtext"},
                                                              {"_select"},
                                                              {"_selectcurrent", true},
                                                              {"_selectscreen"},
                                                              {"_selectone"},
                                                              {"_achinfo"},
                                                              {"_achievements"},
                                                              {"_achievementslist"},
                                                              {"_achid"},
                                                              {"_achpage", true}});
    defineStandIn<SceneScript>("scripts.Design_53_53_gameover", {{"_gameover"}});
    defineStandIn<SceneScript>("scripts.Design_34_34_menu", {{"_motion"}, {"_VrennNames"}});
    defineStandIn<SceneScript>("scripts.Design_68_68_soundblocks", {});
    defineStandIn<ActorScript>("scripts.Design_2_2_VerticleShooterMovement",
                               {{"_power"}, {"_unlockedpowers"}});
    // Comes last, so that the classes are already registered when the game starts.
    start();
}

void InterfaceTest::press(const ActorPtr& actor, int state) {
    com::vantrel::Engine::invokeListeners2(actor->mouseOverListeners, state);
}

std::vector<std::string> InterfaceTest::saysTo(const std::string& behavior) const {
    std::vector<std::string> found;
    // The trailing space ends the behaviour's name, so "title" does not also match a longer name
    // that begins with it.
    const std::string prefix = "say " + behavior + " ";
    for (const std::string& entry : messages()) {
        const std::size_t text = entry.find(": ");
        // Skips the two characters of ": ". An entry "12: say title _customEvent_action" yields
        // "_customEvent_action" for "title". Every entry is expected to carry the step prefix.
        if (entry.compare(text + 2, prefix.size(), prefix) == 0) {
            found.push_back(entry.substr(text + 2 + prefix.size()));
        }
    }
    return found;
}

std::vector<int> InterfaceTest::stepsOf(const std::string& entry) const {
    std::vector<int> found;
    for (const std::string& line : messages()) {
        const std::size_t text = line.find(": ");
        // Compares the whole text, unlike `saysTo`: the "say", the behaviour and any arguments
        // must all be in `entry`. One step appears twice if the message was said twice in it.
        if (line.substr(text + 2) == entry) {
            found.push_back(std::stoi(line.substr(0, text)));
        }
    }
    return found;
}

int InterfaceTest::countAt(const std::string& typeName, double x, double y) const {
    int count = 0;
    for (const ActorPtr& actor : liveOfType(typeName)) {
        // The comparison adds 1 or 0. Equality of doubles works here because `getX(true)` and
        // `getY(true)` give rounded positions, so x and y must be whole numbers to match.
        count += actor->getX(true) == x && actor->getY(true) == y;
    }
    return count;
}

void InterfaceTest::setGame(const std::string& name, const Dynamic& value) {
    Script::setGameAttribute(name, value);
}

} // namespace gametest
