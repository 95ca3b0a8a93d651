#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/net/SharedObject.h"
#include "platform/net/URLNavigator.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/TitlePagesTest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace titlepages {

using com::vantrel::Engine;
using com::vantrel::behavior::Script;

namespace {

// What the run scene's text blocks were asked to do.
struct Board {
    // Grows through the whole test; removing a text does not shorten it.
    std::vector<DrawnText> drawn;
    // Each request is noted, even one that matches no text.
    std::vector<std::string> removed;
    // Drawn texts not yet listed, by draw number; a removal cancels the first equal one.
    std::vector<std::pair<int, std::string>> pending;
    // Numbers the draws, so that two equal pending texts stay apart.
    int draws = 0;
};

Board& board() {
    static Board shared;
    return shared;
}

// Points at the running fixture's step count and is null between tests, when a draw would be
// stamped 0.
int* stepCounter = nullptr;

// "SceneEvents_0": the Draw, RemoveDraw and centerit blocks and the lists the title reads and fills.
class SceneStandIn : public com::vantrel::behavior::SceneScript {
public:
    using SceneScript::SceneScript;

    // Each list starts with a number, which the readers skip: by type in _Draw, by position in the
    // two style lists.
    runtime::Dynamic _Draw = runtime::Dynamic::newArray({-1});
    runtime::Dynamic _drawachieve = runtime::Dynamic::newArray({-52});
    runtime::Dynamic _drawachieveblue = runtime::Dynamic::newArray({-876});

    // Missing arguments count as an empty text and 0. The text is recorded at once but reaches
    // _Draw only 120 ms later: drawn at 360 ms, it is listed at 480 ms.
    void draw(runtime::Args args) {
        const std::string text = args.empty() ? "" : args[0].toString();
        const double x = args.size() > 1 ? args[1].asFloat() : 0;
        const double y = args.size() > 2 ? args[2].asFloat() : 0;
        board().drawn.push_back({text, x, y, stepCounter ? *stepCounter : 0});
        const int id = ++board().draws;
        board().pending.emplace_back(id, text);
        // The task keeps the list and the draw number, not the script object, so it does not need
        // the object when it runs. It relies on copies of a Dynamic sharing one array, or the push
        // would miss _Draw.
        runtime::Dynamic shown = _Draw;
        Script::runLater(120, runtime::Dynamic::newFunction([id, shown](runtime::Args) {
                             auto& pending = board().pending;
                             const auto found = std::find_if(pending.begin(), pending.end(),
                                                             [id](const auto& p) { return p.first == id; });
                             // No entry under this number means that a removal came first, and the
                             // text must not be listed any more.
                             if (found != pending.end()) {
                                 shown.push(found->second);
                                 pending.erase(found);
                             }
                             return runtime::Dynamic();
                         }));
    }

    // Takes off one text per call, a listed one before a pending one. Two equal texts therefore
    // need two calls.
    void removeDraw(runtime::Args args) {
        const std::string text = args.empty() ? "" : args[0].toString();
        board().removed.push_back(text);
        runtime::Array& shown = *_Draw.ifArray();
        const auto listed = std::find_if(shown.begin(), shown.end(), [&text](const runtime::Dynamic& entry) {
            return entry.isString() && entry.toString() == text;
        });
        if (listed != shown.end()) {
            shown.erase(listed);
            return;
        }
        auto& pending = board().pending;
        const auto waiting =
            std::find_if(pending.begin(), pending.end(), [&text](const auto& p) { return p.second == text; });
        if (waiting != pending.end()) {
            pending.erase(waiting);
        }
    }

    bool isDrawn(runtime::Args args) const {
        const std::string text = args.empty() ? "" : args[0].toString();
        const runtime::Array& shown = *_Draw.ifArray();
        const auto same = [&text](const runtime::Dynamic& entry) {
            return entry.isString() && entry.toString() == text;
        };
        return std::any_of(shown.begin(), shown.end(), same) ||
               std::any_of(board().pending.begin(), board().pending.end(),
                           [&text](const auto& p) { return p.second == text; });
    }

    // Turns the pixel width into scene units and returns the left edge: on a screen 100 wide, a
    // text 30 wide starts at 50 - 15 = 35. Without a font the width is 0 and the result is the
    // middle.
    static double centerit(runtime::Args args) {
        const std::string text = args.empty() ? "" : args[0].toString();
        const auto font = Script::getFont(94);
        const double width = font ? font->getTextWidth(text) / Engine::SCALE : 0.0;
        return Script::getScreenWidth() * 0.5 - width * 0.5;
    }
};

// "ActorEvents_167", the achievement card: only its attributes.
class CardStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    runtime::Dynamic _id;
    runtime::Dynamic _dum;
    runtime::Dynamic _dum2;
    runtime::Dynamic _rew;
};

void defineStandIns(bool withCard) {
    runtime::Registry& registry = runtime::Registry::global();
    registry.define<SceneStandIn>("scripts.SceneEvents_0", "com.vantrel.behavior.SceneScript")
        .field("_Draw", &SceneStandIn::_Draw)
        .field("_drawachieve", &SceneStandIn::_drawachieve)
        .field("_drawachieveblue", &SceneStandIn::_drawachieveblue)
        .method("_customBlock_Draw", [](SceneStandIn& self, runtime::Args args) { self.draw(args); })
        .method("_customBlock_RemoveDraw",
                [](SceneStandIn& self, runtime::Args args) { self.removeDraw(args); })
        .method("_customBlock_centerit",
                [](SceneStandIn&, runtime::Args args) { return SceneStandIn::centerit(args); })
        .method("_customBlock_isDrawn",
                [](SceneStandIn& self, runtime::Args args) { return self.isDrawn(args); });
    if (!withCard) {
        return;
    }
    registry.define<CardStandIn>("scripts.ActorEvents_167", "com.vantrel.behavior.ActorScript")
        .field("_id", &CardStandIn::_id)
        .field("_dum", &CardStandIn::_dum)
        .field("_dum2", &CardStandIn::_dum2)
        .field("_rew", &CardStandIn::_rew);
}

} // namespace

void TitlePagesTest::SetUp() {
    GameTest::SetUp();
    board() = Board();
    stepCounter = &steps;
    platform::net::URLNavigator::setRecording(true);
    platform::net::URLNavigator::clearRecordedURLs();
    // The process id and a counter give each test its own folder, so tests run side by side do not
    // share saves.
    static int runs = 0;
    saveFolder = (std::filesystem::temp_directory_path() /
                  ("titlepages-" + std::to_string(::getpid()) + "-" + std::to_string(++runs)))
                     .string();
    std::filesystem::remove_all(saveFolder);
    std::filesystem::create_directories(saveFolder);
    platform::net::SharedObject::forgetAll();
    platform::net::SharedObject::setFolderOverride(saveFolder + "/");
}

void TitlePagesTest::TearDown() {
    // The base goes first, while the step counter and the save folder are still in place for
    // whatever the game does as it ends.
    GameTest::TearDown();
    stepCounter = nullptr;
    platform::net::SharedObject::forgetAll();
    platform::net::SharedObject::setFolderOverride(std::nullopt);
    platform::net::URLNavigator::clearRecordedURLs();
    std::filesystem::remove_all(saveFolder);
}

void TitlePagesTest::startTitle(const std::function<void()>& configure) {
    // Every other behaviour of the game is left out, so that only the title acts, on the stand-ins.
    runtime::Registry& registry = runtime::Registry::global();
    std::vector<std::string> names = registry.names();
    std::reverse(names.begin(), names.end());
    for (const std::string& name : names) {
        const bool kept = std::find(keptClasses.begin(), keptClasses.end(), name) != keptClasses.end();
        if (name.rfind("scripts.", 0) == 0 && name != "scripts.Design_55_55_title" && !kept) {
            registry.remove(name);
        }
    }
    // After the loop the card class is present only if keptClasses names it, so this asks whether
    // the real one stays.
    defineStandIns(!registry.contains("scripts.ActorEvents_167"));
    start(configure);
}

// Searches again on each call, so the reference belongs to the current scene and must not be kept
// beyond it. Throws when the scene has no such behaviour.
scripts::Design_55_55_title& TitlePagesTest::title() {
    for (const auto& behavior : engine->behaviors->getBehaviors()) {
        if (behavior->name == "title") {
            if (auto script = std::dynamic_pointer_cast<scripts::Design_55_55_title>(behavior->script)) {
                return *script;
            }
        }
    }
    throw std::runtime_error("no title behaviour");
}

void TitlePagesTest::say(const std::string& event) {
    Script::sayToScene("title", event);
}

// The key is written before the event is sent, because the event itself carries nothing but its
// name.
void TitlePagesTest::press(const std::string& key) {
    title()._action = key;
    say("_customEvent_action");
}

// Tests write into the returned map, as in game("total").set, so it has to be the game's own and
// not a copy.
runtime::Dynamic TitlePagesTest::game(const std::string& name) const {
    return Script::getGameAttribute(name);
}

void TitlePagesTest::setGame(const std::string& name, const runtime::Dynamic& value) {
    Script::setGameAttribute(name, value);
}

runtime::Dynamic TitlePagesTest::list(std::initializer_list<runtime::Dynamic> items) {
    return runtime::Dynamic::newArray(items);
}

runtime::Dynamic
TitlePagesTest::map(std::initializer_list<std::pair<std::string, runtime::Dynamic>> entries) {
    runtime::Dynamic made = runtime::Dynamic::newMap();
    for (const auto& [key, value] : entries) {
        made.set(key, value);
    }
    return made;
}

std::vector<std::string> TitlePagesTest::texts(const runtime::Dynamic& values) {
    std::vector<std::string> result;
    for (int i = 0; i < values.length(); ++i) {
        result.push_back(values.at(i).toString());
    }
    return result;
}

const std::vector<DrawnText>& TitlePagesTest::drawn() const {
    return board().drawn;
}

// Searches from the newest draw back, so a text drawn on two openings gives the later place. A
// text since removed is still found.
std::optional<DrawnText> TitlePagesTest::drawnText(const std::string& text) const {
    for (auto it = board().drawn.rbegin(); it != board().drawn.rend(); ++it) {
        if (it->text == text) {
            return *it;
        }
    }
    return std::nullopt;
}

std::vector<std::string> TitlePagesTest::listed() const {
    std::vector<std::string> shown;
    const runtime::Dynamic list = engine->getValue("SceneEvents_0", "_Draw");
    for (int i = 0; i < list.length(); ++i) {
        if (list.at(i).isString()) {
            shown.push_back(list.at(i).toString());
        }
    }
    return shown;
}

// Texts drawn but not yet listed must count, since they would still appear if nothing cancelled
// them.
std::vector<std::string> TitlePagesTest::onScreen() const {
    std::vector<std::string> shown = listed();
    for (const auto& [id, text] : board().pending) {
        shown.push_back(text);
    }
    return shown;
}

const std::vector<std::string>& TitlePagesTest::removed() const {
    return board().removed;
}

// Starts at 1 to pass over the leading number: a list of -52, Skilled, Dolphin gives two lines.
std::vector<std::string> TitlePagesTest::styleList(const std::string& field) const {
    std::vector<std::string> lines;
    const runtime::Dynamic list = engine->getValue("SceneEvents_0", field);
    for (int i = 1; i < list.length(); ++i) {
        lines.push_back(list.at(i).toString());
    }
    return lines;
}

std::vector<std::string> TitlePagesTest::animationsOf(const std::string& typeName) const {
    std::vector<std::string> animations;
    for (const auto& actor : liveOfType(typeName)) {
        animations.push_back(actor->getAnimation());
    }
    return animations;
}

std::vector<std::string> TitlePagesTest::opened() const {
    return platform::net::URLNavigator::recordedURLs();
}

::testing::AssertionResult TitlePagesTest::standsAt(std::pair<double, double> actual,
                                                    std::pair<double, double> asked) {
    // Each axis may hold the asked value or its whole part, cut towards zero: 12.7 accepts 12.7
    // and 12 but not 13.
    const auto close = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    const bool x = close(actual.first, asked.first) || close(actual.first, std::trunc(asked.first));
    const bool y = close(actual.second, asked.second) || close(actual.second, std::trunc(asked.second));
    if (x && y) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "stands at (" << actual.first << ", " << actual.second
                                         << "), asked for (" << asked.first << ", " << asked.second << ")";
}

std::pair<double, double> TitlePagesTest::placeOf(const ActorPtr& actor) {
    return {actor->getX(false), actor->getY(false)};
}

std::vector<std::string> TitlePagesTest::tracesWith(const std::string& part) const {
    std::vector<std::string> found;
    for (const std::string& line : *traces) {
        if (line.find(part) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace titlepages
