#pragma once

// The whole game as the executable starts it (its start-up, engine, scene and built content), headless and
// in this process: the virtual clock, fixed frames of 1/65 s, the platform's seeded random source and a
// per-user data folder of its own. Input goes in as SDL events, so the whole input path runs; state is
// read by name through the scripting interface.

#include "TestChild.h"
#include "runtime/Dynamic.h"

#include <SDL.h>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::vantrel::models {
class Actor;
}

namespace play {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

struct Settings {
    std::uint32_t seed = 1;
    // XDG_DATA_HOME for the run, so the save lands in <dataHome>/Vantrel/Wobblefin/; empty: a fresh
    // temporary folder, removed with the driver.
    std::string dataHome;
    // The virtual wall clock at the first frame; the platform's fixed day otherwise.
    std::optional<double> clockStartMs;
    bool trace = true;
    // Draws one frame in this many, for long runs that look at no pixels; a screenshot of an undrawn frame
    // fails. The other frames run whole, their display list included.
    int drawEvery = 1;
    // SDL's audio driver: "disk" writes the mix to SDL_DISKAUDIOFILE.
    std::string audioDriver = "dummy";
};

// The settings of a long run that looks at no pixels: one frame in four is drawn.
Settings longRun();

// A live actor as a line of state.
struct ActorView {
    std::string type;
    std::string animation;
    double x = 0;
    double y = 0;
    int layer = 0;
};

class PlayDriver {
public:
    explicit PlayDriver(Settings settings = {});
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    // The executable's start-up up to its loop; false with the reason in `failure`.
    bool start();
    // Ends the run as the executable does after its loop.
    void stop();
    bool running() const;

    // Application frames; `each` runs after every frame (the scripted player steers there).
    void frames(int n = 1);
    int frame() const;
    std::function<void(PlayDriver&)> each;

    // --- Input, as SDL events handled on the next frame ---
    void keyDown(SDL_Keycode key);
    void keyUp(SDL_Keycode key);
    bool keyHeld(SDL_Keycode key) const;
    // Down for `holdFrames`, then up.
    void tapKey(SDL_Keycode key, int holdFrames = 2);
    // A left press and release at a window position.
    void clickWindow(double x, double y);
    // Clicks so far. The game's touch zones release "fire" when the pointer is let go, whatever key holds
    // it, so a player holding a key must press it anew after a click.
    int clicks() const { return m_clicks; }
    // A press on the centre of the first live actor of the type (and animation, when given); false when
    // there is none.
    bool press(const std::string& type, const std::string& animation = {});
    // A press on the actor, `dx` scene pixels right of its left edge (its centre when negative).
    void press(const ActorPtr& actor, double dx = -1);
    // The window position of a point of the scene (or of the screen, for actors anchored to it).
    std::pair<double, double> toWindow(double x, double y, bool anchored) const;

    // Frames until the condition holds; a timeout gives the condition's name and the last state.
    ::testing::AssertionResult waitUntil(const std::string& what, const std::function<bool()>& condition,
                                         int frameLimit);

    // --- State by name ---
    runtime::Dynamic game(const std::string& name) const;
    void setGame(const std::string& name, const runtime::Dynamic& value) const;
    runtime::Dynamic scene(std::string_view behavior, std::string_view field) const;
    bool sceneFlag(std::string_view behavior, std::string_view field) const;
    double sceneNumber(std::string_view behavior, std::string_view field) const;
    void setScene(std::string_view behavior, std::string_view field, const runtime::Dynamic& value) const;
    std::vector<ActorPtr> live(const std::string& type) const;
    // Live actors with a behaviour of that name.
    std::vector<ActorPtr> liveWith(std::string_view behavior) const;
    std::vector<ActorView> actors() const;
    int liveActorCount() const;
    // Every actor the engine holds, recycled ones too: the pools' size.
    int heldActorCount() const;
    // The texts the run scene's Draw block shows now, the pause menu's included.
    std::vector<std::string> shownTexts() const;
    bool shows(std::string_view part) const;
    // The save file's text, and its data decoded (null when absent or not a save).
    std::string saveFile() const;
    std::string saveText() const;
    // Writes a save before start, as a player's earlier sessions would have left it.
    void writeSave(const std::string& text) const;
    runtime::Dynamic saved(const std::string& name) const;
    // The keys bound to a control, "37,65"; empty for an unknown one.
    std::string keysOf(const std::string& control) const;
    bool inFullScreen() const;
    // The sound channel's volume.
    double channelVolume(int channel) const;

    // A few lines of the state, for failures.
    std::string state() const;
    // One line of the state that a replay must repeat exactly.
    std::string stateLine() const;
    // Trace lines since start.
    const std::vector<std::string>& traces() const { return *m_traces; }
    bool traced(std::string_view part) const;

    // Whether the last frame was drawn (long runs draw one in `drawEvery`).
    bool frameDrawn() const;
    // The last frame as PNG, through the game's own screenshot path; the reason when it fails.
    std::optional<std::string> screenshot(const std::string& path) const;

    const std::string& dataHome() const { return m_dataHome; }
    std::string failure;

private:
    Settings m_settings;
    std::string m_dataHome;
    bool m_ownsDataHome = false;
    bool m_started = false;
    int m_clicks = 0;
    std::vector<SDL_Keycode> m_held;
    std::shared_ptr<std::vector<std::string>> m_traces;
    void pushKey(SDL_Keycode key, bool down);
};

// A script: steps run in order until one fails.
struct Step {
    std::string name;
    std::function<::testing::AssertionResult(PlayDriver&)> run;
};
using Steps = std::vector<Step>;

::testing::AssertionResult runScript(PlayDriver& driver, const Steps& script);

Step waitFrames(int n);
Step waitFor(const std::string& what, std::function<bool(PlayDriver&)> condition, int frameLimit);
Step pressActor(const std::string& type, const std::string& animation = {});
Step tap(SDL_Keycode key, int holdFrames = 2);
Step hold(SDL_Keycode key);
Step release(SDL_Keycode key);
Step check(const std::string& what, std::function<::testing::AssertionResult(PlayDriver&)> assertion);
// A step of its own code, passing unless it says otherwise.
Step act(const std::string& what, std::function<void(PlayDriver&)> action);

} // namespace play

namespace play {

// This test program run again as a separate process on one of its child entries (TestChild.h), with the
// variables set: a restart on the same save folder. Its exit code, and its output in `output`; killed
// after killAfterMs when that is set.
struct Child {
    int exitCode = -1;
    // The signal that ended it, or 0.
    int signal = 0;
    std::string output;
};
Child runChild(const std::string& entry, const std::vector<std::pair<std::string, std::string>>& environment,
               int killAfterMs = 0);
// A new empty folder under the temporary folder; empty when none could be made.
std::string freshFolder();
// The value of a variable the parent set, or empty.
std::string childSetting(const char* name);

} // namespace play
