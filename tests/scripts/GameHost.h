#pragma once

#include "runtime/Dynamic.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Universal;
namespace platform::app {
class Application;
class Window;
} // namespace platform::app
namespace com::vantrel {
class Engine;
namespace models {
class Actor;
}
} // namespace com::vantrel

namespace gametest {

// The game as it ships: its built content and every behaviour class, on the real engine, headless, with
// fixed 10 ms steps, scripted random results, a virtual wall clock, a save folder of its own and a log of
// every say and shout.
class GameTest : public ::testing::Test {
protected:
    using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

    GameTest();
    ~GameTest() override;
    void SetUp() override;
    void TearDown() override;

    // Before start: the classes' behaviours become silent placeholders (a stand-in may then be
    // registered under the name).
    void leaveOut(std::initializer_list<std::string_view> classNames);
    // Loads the configuration and starts the engine on the game's first scene; `configure` runs first,
    // after the classes are registered.
    void start(const std::function<void()>& configure = {});

    // n engine steps of 10 ms.
    void step(int n = 1);
    // Steps until the engine has run `ms` more milliseconds.
    void runFor(int ms);

    // Scripted results, taken in call order by randomInt, randomFloat and randomFloatBetween.
    void queueRolls(std::initializer_list<double> values);
    std::size_t rollsLeft() const { return rolls.size(); }

    // A new actor of the named type on the layer with that ID, its behaviours started.
    ActorPtr create(const std::string& typeName, double x, double y, int layerID = 0);
    // The live actors of the named type: neither dead nor recycled.
    std::vector<ActorPtr> liveOfType(const std::string& typeName) const;

    // An actor's behaviour attribute, by field or display name; null for an unknown one.
    runtime::Dynamic value(const ActorPtr& actor, std::string_view behavior, std::string_view field) const;
    void setValue(const ActorPtr& actor, std::string_view behavior, std::string_view field,
                  const runtime::Dynamic& to);
    // A scene behaviour's attribute.
    runtime::Dynamic sceneValue(std::string_view behavior, std::string_view field) const;
    void setSceneValue(std::string_view behavior, std::string_view field, const runtime::Dynamic& to);

    // The messages logged since the last clear, "say <behaviour> <message>[ <arg>,<arg>]" or
    // "shout <message>[ <args>]", prefixed with the step number: "12: say soundblocks _customBlock_effect
    // shot".
    const std::vector<std::string>& messages() const { return log; }
    // The logged messages whose text (without the step) contains the part.
    std::vector<std::string> messagesWith(std::string_view part) const;
    void clearMessages() { log.clear(); }

    // Engine steps taken since start.
    int steps = 0;
    std::unique_ptr<platform::app::Application> application;
    platform::app::Window* window = nullptr;
    std::shared_ptr<Universal> universal;
    com::vantrel::Engine* engine = nullptr;
    // Trace lines, without their source positions.
    std::shared_ptr<std::vector<std::string>> traces;
    // Where this test's saves go, with a trailing "/".
    std::string saveFolder;

private:
    std::deque<double> rolls;
    std::vector<std::string> log;
};

} // namespace gametest
