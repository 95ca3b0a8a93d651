/*
 * Runs the game inside the test process and offers tests a player's view of it: input goes in as
 * SDL events, and state comes back out of the engine, the save file and the collected trace lines.
 * start() resets the process-wide state, prepares and opens the application and runs the first
 * frame; after that the game advances only through frames(), on which clicks, taps and waits are
 * built. Steps wrap these calls as named closures that runScript() plays in order. stop() undoes
 * start() and also runs from the destructor. Since the application, registry and asset state are
 * shared by the process, one driver should be running at a time. runChild() covers what needs a
 * separate process, such as a restart or a kill.
 */
#include "game/PlayDriver.h"

#include "ApplicationMain.h"
#include "EngineHost.h"
#include "com/vantrel/CustomControls.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/VantrelClasses.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/SoundChannel.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/scene/Layer.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/DisplayObject.h"
#include "platform/net/SaveFormat.h"
#include "platform/net/SharedObject.h"
#include "platform/system/System.h"
#include "platform/utils/Assets.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "runtime/Trace.h"
#include "scripts/ScriptsClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace play {

using namespace com::vantrel;
using behavior::Script;

namespace {

// Null when there is no universal object or it reports no engine. Callers test for this, so
// queries made outside a run give empty, null or zero results instead of dereferencing nothing.
Engine* engineOf() {
    return ApplicationMain::universal ? ApplicationMain::universal->engine() : nullptr;
}

std::string typeOf(const models::Actor& actor) {
    const auto& type = actor.getType();
    return type ? type->name : std::string();
}

// The engine's tables also hold recycled actors kept for reuse and may hold null entries, so
// whatever walks them to find actors in play filters through this.
bool alive(const ActorPtr& actor) {
    return actor && !actor->dead && !actor->recycled;
}

// A file that can't be opened gives an empty string, the same as an empty file; callers don't
// learn which it was.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Rounds to hundredths to keep the state lines short: 12.3456 becomes 1234.56, then 1235, then
// prints as 12.35.
std::string rounded(double value) {
    std::ostringstream out;
    out << std::round(value * 100) / 100;
    return out.str();
}

} // namespace

// The trace list is shared so that the sink installed by start() can hold its own reference to it
// instead of one to the driver.
PlayDriver::PlayDriver(Settings settings)
    : m_settings(std::move(settings)), m_traces(std::make_shared<std::vector<std::string>>()) {
    // Read from the member, because the parameter has been moved from by now.
    m_dataHome = m_settings.dataHome;
    if (m_dataHome.empty()) {
        m_dataHome = freshFolder();
        // Only a folder made here is owned and later deleted. One given by the caller stays, so
        // that another driver or a child process can carry on with the same save.
        m_ownsDataHome = !m_dataHome.empty();
    }
}

// The run ends before its folder goes, so the game isn't shut down on top of a deleted data
// folder. The error_code form of remove_all reports a failed deletion through the code, which is
// ignored, rather than throwing out of a destructor.
PlayDriver::~PlayDriver() {
    stop();
    if (m_ownsDataHome) {
        std::error_code ignored;
        std::filesystem::remove_all(m_dataHome, ignored);
    }
}

// The order matters: the environment and the resets come before prepare(), so the start-up sees
// this run's values and nothing left by an earlier run. A failure before m_started is set leaves
// stop() with nothing to do; a missing engine is noticed after it, so stop() still shuts the
// application down.
bool PlayDriver::start() {
    if (m_dataHome.empty()) {
        failure = "no data folder";
        return false;
    }
    // The per-user folder as SDL finds it for a player, under this run's own data folder.
    setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
    // The offscreen driver lets SDL create its window on a machine with no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", m_settings.audioDriver.c_str(), 1);
    platform::app::Lib::resetCurrent();
    platform::utils::Assets::reset();
    platform::net::SharedObject::forgetAll();
    platform::net::SharedObject::setFolderOverride(std::nullopt);
    enginehost::resetEngineStatics();
    // As the executable's process entry does.
    runtime::Registry& registry = runtime::Registry::global();
    registry.clear();
    com::vantrel::registerVantrelClasses(registry);
    scripts::registerScriptsClasses(registry);
    // The content as the build lays it out beside the executable.
    platform::utils::Assets::setBasePath(std::string(GAME_BUILD_DIR) + "/");
    // The sink captures the shared list by value and not `this`, so a line traced while the driver
    // is going away still has somewhere to go.
    runtime::setTraceSink([lines = m_traces](const std::string& line) { lines->push_back(line); });

    ApplicationMain::Options options;
    options.headless = true;
    options.seed = m_settings.seed;
    options.trace = m_settings.trace;
    // Any code other than zero counts as a failed start, and no window is opened.
    if (const int code = ApplicationMain::prepare(options)) {
        failure = "the start-up stopped with " + std::to_string(code);
        return false;
    }
    // The sink again: the start-up sets tracing up itself.
    runtime::setTraceEnabled(m_settings.trace);
    platform::app::Window& window = ApplicationMain::open();
    window.setFrameCapture(true);
    ApplicationMain::app->setDrawEvery(m_settings.drawEvery);
    // Set before the first frame, because frames() checks running() and would otherwise run
    // nothing.
    m_started = true;
    // The first frame preloads and starts the engine; the clock may be set before it.
    if (m_settings.clockStartMs) {
        platform::system::System::useVirtualClock(*m_settings.clockStartMs);
    }
    frames(1);
    // frames() reports no errors, so the presence of an engine is the test of whether the first
    // frame did its work.
    if (!engineOf()) {
        failure = "the engine did not start";
        return false;
    }
    return true;
}

// Clearing m_started first makes a second call return at once, as when a test stops the driver and
// the destructor then does so again.
void PlayDriver::stop() {
    if (!m_started) {
        return;
    }
    m_started = false;
    for (const SDL_Keycode key : std::vector<SDL_Keycode>(m_held)) {
        // pushKey() leaves m_held alone, unlike keyUp(), so the list can be walked here and
        // emptied in one go afterwards.
        pushKey(key, false);
    }
    m_held.clear();
    if (Engine* engine = engineOf()) {
        // An actor's scripts hold their actor: ending the scene breaks those cycles.
        engine->cleanup();
    }
    // Comes after the scene's cleanup, because the engine is reached through ApplicationMain.
    ApplicationMain::shutDown();
    enginehost::resetEngineStatics();
    platform::app::Lib::resetCurrent();
    platform::utils::Assets::reset();
    platform::net::SharedObject::forgetAll();
    // The driver keeps its own reference to the list, so the traces can still be read after the
    // stop.
    runtime::setTraceSink({});
}

bool PlayDriver::running() const {
    return m_started && ApplicationMain::app && !ApplicationMain::app->exitCode();
}

Settings longRun() {
    Settings settings;
    settings.drawEvery = 4;
    return settings;
}

// Runs one frame at a time so that running() is asked again before each; if the game ends early,
// fewer than n frames run and the caller isn't told. An `each` that calls tapKey(), clickWindow()
// or press() comes back into this loop and is called again from inside it, so it should steer with
// keyDown() and keyUp() or guard against re-entry.
void PlayDriver::frames(int n) {
    for (int i = 0; i < n && running(); ++i) {
        ApplicationMain::app->runFrames(1);
        if (each) {
            each(*this);
        }
    }
}

int PlayDriver::frame() const {
    return ApplicationMain::app ? ApplicationMain::app->frameCount() : 0;
}

// Only queues the event; the game sees it when a later frame handles events. Pushing an event
// doesn't change SDL's own keyboard state, so m_held is the record of which keys are down.
void PlayDriver::pushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

// A key already held sends nothing, so the game gets one press for each release and no repeats. An
// `each` may therefore call this on every frame.
void PlayDriver::keyDown(SDL_Keycode key) {
    if (!keyHeld(key)) {
        m_held.push_back(key);
        pushKey(key, true);
    }
}

void PlayDriver::keyUp(SDL_Keycode key) {
    const auto held = std::find(m_held.begin(), m_held.end(), key);
    if (held != m_held.end()) {
        m_held.erase(held);
        pushKey(key, false);
    }
}

bool PlayDriver::keyHeld(SDL_Keycode key) const {
    return std::find(m_held.begin(), m_held.end(), key) != m_held.end();
}

// The last frame lets the game handle the release before this returns, so the default hold of 2
// takes 3 frames. If the key was already held, no new press is sent, but it is still released at
// the end.
void PlayDriver::tapKey(SDL_Keycode key, int holdFrames) {
    keyDown(key);
    frames(holdFrames);
    keyUp(key);
    frames(1);
}

// Takes five frames: one for the pointer to arrive, two with the button down and two after its
// release. The move has a frame of its own so that the game knows the pointer's position before
// the press. Positions are rounded to whole pixels, 100.5 to 101.
void PlayDriver::clickWindow(double x, double y) {
    const int wx = static_cast<int>(std::lround(x));
    const int wy = static_cast<int>(std::lround(y));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = wx;
    move.motion.y = wy;
    SDL_PushEvent(&move);
    frames(1);
    for (const bool down : {true, false}) {
        SDL_Event button{};
        button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        button.button.clicks = 1;
        button.button.x = wx;
        button.button.y = wy;
        SDL_PushEvent(&button);
        frames(2);
    }
    // Counted once the release has been handled, so that a key pressed anew is not released with it.
    ++m_clicks;
}

// Scales the point, shifts it by the camera or by the HUD layer, then applies the screen's scale
// and offset. With a SCALE of 2, a cameraX of 50, a screenScaleX of 1.5 and a screenOffsetX of 10,
// a scene x of 100 becomes 200, then 150, then 225, then 235. The shift follows the scaling, so
// the camera counts in scaled pixels. An anchored point with no HUD layer isn't shifted.
std::pair<double, double> PlayDriver::toWindow(double x, double y, bool anchored) const {
    // The inverse of how the engine reads the pointer (Input and Actor::isMouseOver).
    double mx = x * Engine::SCALE;
    double my = y * Engine::SCALE;
    if (Engine* engine = engineOf(); anchored && engine && engine->hudLayer) {
        mx += engine->hudLayer->x();
        my += engine->hudLayer->y();
    } else if (!anchored) {
        mx -= Engine::cameraX;
        my -= Engine::cameraY;
    }
    return {mx * Engine::screenScaleX + Engine::screenOffsetX,
            my * Engine::screenScaleY + Engine::screenOffsetY};
}

bool PlayDriver::press(const std::string& type, const std::string& animation) {
    for (const ActorPtr& actor : live(type)) {
        if (animation.empty() || actor->getAnimation() == animation) {
            press(actor);
            return true;
        }
    }
    return false;
}

// The window position is worked out once, before clickWindow() runs its frames, so a fast actor
// can have moved from under the pointer by the time the button goes down. A dx of 0 means the left
// edge itself; the height is the actor's centre in either case.
void PlayDriver::press(const ActorPtr& actor, double dx) {
    const double x = dx < 0 ? actor->getXCenter() : actor->getX(true) + dx;
    const auto [wx, wy] = toWindow(x, actor->getYCenter(), actor->isAnchoredToScreen());
    clickWindow(wx, wy);
}

::testing::AssertionResult PlayDriver::waitUntil(const std::string& what,
                                                 const std::function<bool()>& condition, int frameLimit) {
    for (int i = 0; i <= frameLimit; ++i) {
        // Tested before a frame is run, so a condition that already holds costs no frames and a
        // limit of 0 still tests once.
        if (condition()) {
            return ::testing::AssertionSuccess();
        }
        // A game that has ended can't advance any more, so the wait fails now rather than using up
        // its limit. The condition has been tested by then, so one met by the final frame still
        // counts.
        if (!running()) {
            break;
        }
        frames(1);
    }
    return ::testing::AssertionFailure() << "waited " << frameLimit << " frames for " << what << "\n"
                                         << state();
}

runtime::Dynamic PlayDriver::game(const std::string& name) const {
    return Script::getGameAttribute(name);
}

void PlayDriver::setGame(const std::string& name, const runtime::Dynamic& value) const {
    Script::setGameAttribute(name, value);
}

// Without an engine this is a null value, which sceneFlag() and sceneNumber() then convert like
// any other.
runtime::Dynamic PlayDriver::scene(std::string_view behavior, std::string_view field) const {
    Engine* engine = engineOf();
    return engine ? engine->getValue(behavior, field) : runtime::Dynamic();
}

bool PlayDriver::sceneFlag(std::string_view behavior, std::string_view field) const {
    return Script::asBoolean(scene(behavior, field));
}

double PlayDriver::sceneNumber(std::string_view behavior, std::string_view field) const {
    return Script::asNumber(scene(behavior, field));
}

void PlayDriver::setScene(std::string_view behavior, std::string_view field,
                          const runtime::Dynamic& value) const {
    if (Engine* engine = engineOf()) {
        engine->setValue(behavior, field, value);
    }
}

// An unknown type name gives an empty list, just as a type with no live actors does. The list is a
// snapshot: its pointers keep the actors in memory, but after more frames some may be dead or
// recycled.
std::vector<ActorPtr> PlayDriver::live(const std::string& type) const {
    std::vector<ActorPtr> found;
    Engine* engine = engineOf();
    const auto actorType = engine ? Script::getActorTypeByName(type) : nullptr;
    if (!actorType) {
        return found;
    }
    for (const ActorPtr& actor : engine->getActorsOfType(actorType)) {
        if (alive(actor)) {
            found.push_back(actor);
        }
    }
    return found;
}

std::vector<ActorPtr> PlayDriver::liveWith(std::string_view behavior) const {
    std::vector<ActorPtr> found;
    if (Engine* engine = engineOf()) {
        for (auto item : engine->allActors) {
            if (alive(item.value) && item.value->hasBehavior(std::string(behavior))) {
                found.push_back(item.value);
            }
        }
    }
    // By ID: the table's order is no order to rely on.
    std::sort(found.begin(), found.end(), [](const ActorPtr& a, const ActorPtr& b) { return a->ID < b->ID; });
    return found;
}

// Copies plain values out, so the views stay as they were while the game runs on. Sorting by ID
// keeps the order the same between runs, which stateLine() needs for its comparison.
std::vector<ActorView> PlayDriver::actors() const {
    std::vector<ActorPtr> all;
    if (Engine* engine = engineOf()) {
        for (auto item : engine->allActors) {
            if (alive(item.value)) {
                all.push_back(item.value);
            }
        }
    }
    std::sort(all.begin(), all.end(), [](const ActorPtr& a, const ActorPtr& b) { return a->ID < b->ID; });
    std::vector<ActorView> views;
    for (const ActorPtr& actor : all) {
        views.push_back(
            {typeOf(*actor), actor->getAnimation(), actor->getX(), actor->getY(), actor->getLayerID()});
    }
    return views;
}

int PlayDriver::liveActorCount() const {
    int count = 0;
    if (Engine* engine = engineOf()) {
        for (auto item : engine->allActors) {
            count += alive(item.value) ? 1 : 0;
        }
    }
    return count;
}

// Skips only null entries, where liveActorCount() also leaves out dead and recycled actors. The
// difference between the two is what the engine holds without using it.
int PlayDriver::heldActorCount() const {
    int count = 0;
    if (Engine* engine = engineOf()) {
        for (auto item : engine->allActors) {
            count += item.value ? 1 : 0;
        }
    }
    return count;
}

// Reads the lists kept by the scene's script and not the pixels, so it works on frames that
// weren't drawn too. A list that isn't an array, as when there is no engine, adds nothing.
std::vector<std::string> PlayDriver::shownTexts() const {
    std::vector<std::string> texts;
    // The texts of the pause menu are kept apart from the run's.
    for (const char* list : {"_Draw", "_PauseDraw"}) {
        const runtime::Dynamic drawn = scene("SceneEvents_0", list);
        if (drawn.isArray()) {
            for (int i = 0; i < drawn.length(); ++i) {
                texts.push_back(drawn.at(i).toString());
            }
        }
    }
    return texts;
}

// The part must lie within a single text; words spread over two entries aren't found.
bool PlayDriver::shows(std::string_view part) const {
    const std::vector<std::string> texts = shownTexts();
    return std::any_of(texts.begin(), texts.end(),
                       [part](const std::string& text) { return text.find(part) != std::string::npos; });
}

std::string PlayDriver::saveFile() const {
    return m_dataHome + "/Vantrel/Wobblefin/mySave.json";
}

// A fresh data folder has no subfolders yet, so they are made first. An existing save is replaced,
// and the temporary stream closes at the end of its statement, so the text is written out before
// this returns.
void PlayDriver::writeSave(const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(saveFile()).parent_path());
    std::ofstream(saveFile()) << text;
}

std::string PlayDriver::saveText() const {
    // The game writes its saves in the background: what it asked for is on disk first.
    platform::net::SharedObject::waitForWrites();
    return readFile(saveFile());
}

// Waits for pending writes through saveText() and decodes the file anew on each call. The
// decoder's error text is dropped, so a missing file and an unreadable one both come back as null.
runtime::Dynamic PlayDriver::saved(const std::string& name) const {
    std::string error;
    const std::shared_ptr<runtime::Map> data = platform::net::SaveFormat::decode(saveText(), error);
    return data ? data->get(name) : runtime::Dynamic();
}

// An entry has the form "left;37,65": the part before the first semicolon is compared with the
// control, and the rest, "37,65", is returned. An entry with no semicolon is compared whole and
// has no keys.
std::string PlayDriver::keysOf(const std::string& control) const {
    for (const std::string& entry : CustomControls::getControlConfig()) {
        const std::size_t semi = entry.find(';');
        if (entry.substr(0, semi) == control) {
            return semi == std::string::npos ? std::string() : entry.substr(semi + 1);
        }
    }
    return {};
}

bool PlayDriver::inFullScreen() const {
    Engine* engine = engineOf();
    return engine && engine->isInFullScreen();
}

// Gives -1 when there is no engine, the index is out of range or the slot is empty.
double PlayDriver::channelVolume(int channel) const {
    Engine* engine = engineOf();
    if (!engine || channel < 0 || channel >= static_cast<int>(engine->channels.size()) ||
        !engine->channels[channel]) {
        return -1;
    }
    return engine->channels[channel]->volume;
}

bool PlayDriver::traced(std::string_view part) const {
    return std::any_of(m_traces->begin(), m_traces->end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

std::string PlayDriver::state() const {
    std::ostringstream out;
    out << "frame " << frame() << ", title " << sceneFlag("title", "_title") << ", wave "
        << sceneNumber("SceneEvents_0", "_currentwave") << ", health "
        << sceneNumber("SceneEvents_0", "_health") << ", score " << sceneNumber("SceneEvents_0", "_score")
        << ", rings " << sceneNumber("SceneEvents_0", "_rings") << "\nshown:";
    for (const std::string& text : shownTexts()) {
        out << " \"" << text << "\"";
    }
    out << "\nactors:";
    for (const ActorView& actor : actors()) {
        out << " " << actor.type << "[" << actor.animation << "]@" << rounded(actor.x) << ","
            << rounded(actor.y);
    }
    out << "\nlast traces:";
    // Starts at most eight lines from the end: 20 traces start at index 12, and 5 start at 0. The
    // size is compared first because the subtraction is unsigned and would wrap on a short list.
    const std::size_t from = m_traces->size() > 8 ? m_traces->size() - 8 : 0;
    for (std::size_t i = from; i < m_traces->size(); ++i) {
        out << "\n  " << (*m_traces)[i];
    }
    return out.str();
}

// The frame number comes first, then the run's numbers, as in "120 w2 h3 s450 r7 |". Any change to
// the fields, their order or the rounding changes every line, so lines recorded earlier would no
// longer match. Traces are left out.
std::string PlayDriver::stateLine() const {
    std::ostringstream out;
    out << frame() << " w" << sceneNumber("SceneEvents_0", "_currentwave") << " h"
        << sceneNumber("SceneEvents_0", "_health") << " s" << sceneNumber("SceneEvents_0", "_score") << " r"
        << sceneNumber("SceneEvents_0", "_rings") << " |";
    for (const std::string& text : shownTexts()) {
        out << " " << text;
    }
    out << " |";
    for (const ActorView& actor : actors()) {
        out << " " << actor.type << ":" << actor.animation << "@" << rounded(actor.x) << ","
            << rounded(actor.y);
    }
    return out.str();
}

bool PlayDriver::frameDrawn() const {
    return ApplicationMain::app && ApplicationMain::app->lastFrameDrawn();
}

std::optional<std::string> PlayDriver::screenshot(const std::string& path) const {
    return ApplicationMain::writeScreenshot(path);
}

// --- Scripts ---

::testing::AssertionResult runScript(PlayDriver& driver, const Steps& script) {
    // Stops at the first failure, since later steps build on the state the earlier ones leave.
    // Steps are numbered from 1 in the message.
    for (std::size_t i = 0; i < script.size(); ++i) {
        const ::testing::AssertionResult result = script[i].run(driver);
        if (!result) {
            return ::testing::AssertionFailure()
                   << "step " << i + 1 << " \"" << script[i].name << "\" failed at frame " << driver.frame()
                   << ": " << result.message();
        }
    }
    return ::testing::AssertionSuccess();
}

// Passes even if the game ends before n frames have run; a later step has to notice that.
Step waitFrames(int n) {
    return {"wait " + std::to_string(n) + " frames", [n](PlayDriver& driver) {
                driver.frames(n);
                return ::testing::AssertionSuccess();
            }};
}

// The name and condition are stored in the step, because it runs long after this call has
// returned. The inner lambda may capture by reference, since waitUntil() is done with it before
// the step returns.
Step waitFor(const std::string& what, std::function<bool(PlayDriver&)> condition, int frameLimit) {
    return {"wait for " + what, [what, condition = std::move(condition), frameLimit](PlayDriver& driver) {
                return driver.waitUntil(
                    what, [&] { return condition(driver); }, frameLimit);
            }};
}

// The actor is looked up when the step runs, not when the script is put together, so it may be one
// that earlier steps brought into play.
Step pressActor(const std::string& type, const std::string& animation) {
    return {"press " + type + (animation.empty() ? "" : " " + animation),
            [type, animation](PlayDriver& driver) {
                if (driver.press(type, animation)) {
                    return ::testing::AssertionSuccess();
                }
                return ::testing::AssertionFailure() << "nothing to press\n" << driver.state();
            }};
}

Step tap(SDL_Keycode key, int holdFrames) {
    return {std::string("tap ") + SDL_GetKeyName(key), [key, holdFrames](PlayDriver& driver) {
                driver.tapKey(key, holdFrames);
                return ::testing::AssertionSuccess();
            }};
}

// The key stays down through the following steps until a release() step or the end of the run.
Step hold(SDL_Keycode key) {
    return act(std::string("hold ") + SDL_GetKeyName(key),
               [key](PlayDriver& driver) { driver.keyDown(key); });
}

Step release(SDL_Keycode key) {
    return act(std::string("release ") + SDL_GetKeyName(key),
               [key](PlayDriver& driver) { driver.keyUp(key); });
}

// The state is added only on failure, after the assertion's own message, so passing checks don't
// pay for building it.
Step check(const std::string& what, std::function<::testing::AssertionResult(PlayDriver&)> assertion) {
    return {what, [assertion = std::move(assertion)](PlayDriver& driver) {
                ::testing::AssertionResult result = assertion(driver);
                if (!result) {
                    result << "\n" << driver.state();
                }
                return result;
            }};
}

// The action returns nothing and success follows it, so its outcome can't fail the step; use
// check() for a step that should be able to fail.
Step act(const std::string& what, std::function<void(PlayDriver&)> action) {
    return {what, [action = std::move(action)](PlayDriver& driver) {
                action(driver);
                return ::testing::AssertionSuccess();
            }};
}

} // namespace play

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace play {

// Starts this same executable through /proc/self/exe. The output goes to a temporary file rather
// than a pipe, so nobody has to read it while the child runs, and what was written before a kill
// is kept. If the log file or the process can't be made, exitCode stays -1 and `output` says why.
Child runChild(const std::string& entry, const std::vector<std::pair<std::string, std::string>>& environment,
               int killAfterMs) {
    Child result;
    char pattern[] = "/tmp/wobblefin-child-XXXXXX";
    const int log = mkstemp(pattern);
    if (log < 0) {
        result.output = "no log file";
        return result;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the variables reach the child and leave this process's
        // environment as it was.
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execl("/proc/self/exe", "play_tests", testchild::option, entry.c_str(), nullptr);
        // Reached only when execl() fails. _exit() skips the exit handlers and stream buffers
        // copied from the parent, and 127 is the shell's code for a command that couldn't be run.
        _exit(127);
    }
    close(log);
    if (pid < 0) {
        result.output = "no child";
        return result;
    }
    // Sleeps the full time even if the child finishes sooner. A finished child keeps its process
    // ID until waitpid() collects it, so the late signal changes nothing and the real exit code is
    // still reported.
    if (killAfterMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Just one of the two describes the end: a child that exits with 3 gives exitCode 3 and signal
    // 0, and a killed one gives -1 and 9.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Read after waitpid(), once the child can write no more.
    result.output = readFile(pattern);
    unlink(pattern);
    return result;
}

// mkdtemp() fills in the X's in place, so the pattern has to be a writable array; the name is
// copied into the returned string before that array goes.
std::string freshFolder() {
    char pattern[] = "/tmp/wobblefin-play-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

// An unset variable and one set to nothing look the same to the caller. The null test is needed
// because a std::string can't be built from a null pointer.
std::string childSetting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace play
