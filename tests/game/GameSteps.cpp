/*
 * Builds the steps that game tests are written in: each pairs a description with a lambda that
 * plays the game through a PlayDriver and returns an assertion result. The pressing steps mostly
 * rest on pressUntil, which finds an actor, presses it and watches a condition. Larger steps run
 * smaller ones inside themselves and hand on the first failure. Progress is judged from live
 * actors, scene flags and shown texts, and time limits are counted in frames, with seconds()
 * giving the count.
 */
#include "game/GameSteps.h"

#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "game/ScriptedPlayer.h"

#include <fstream>

namespace play {

// Menu buttons share one actor type, so they are told apart by the text of their "_id" value. Null
// means no such button is live, which callers read both as "not there yet" and as "gone".
ActorPtr menuButton(const PlayDriver& driver, const std::string& id) {
    for (const ActorPtr& button : driver.live("MenuButton")) {
        if (button->getValue("button2", "_id").toString() == id) {
            return button;
        }
    }
    return nullptr;
}

// The first live actor of the type, or null. Buttons of one type differ by animation, as "play"
// and "back" do for TitleButton; an empty animation accepts whichever comes first.
ActorPtr liveActor(const PlayDriver& driver, const std::string& type, const std::string& animation) {
    for (const ActorPtr& actor : driver.live(type)) {
        if (animation.empty() || actor->getAnimation() == animation) {
            return actor;
        }
    }
    return nullptr;
}

// Looks for the target afresh in each round, because a page may replace its actors, and presses
// again when a press has had no effect after 0.4 s. The condition is asked before the first press,
// so a step whose goal already holds presses nothing. The limit is checked only between rounds, so
// a last press may run up to 0.4 s past it.
Step pressUntil(const std::string& what, std::function<ActorPtr(PlayDriver&)> find,
                std::function<bool(PlayDriver&)> done, int frameLimit, double dx) {
    return {what, [what, find = std::move(find), done = std::move(done), frameLimit, dx](PlayDriver& driver) {
                const int end = driver.frame() + frameLimit;
                while (driver.frame() < end && driver.running()) {
                    if (done(driver)) {
                        return ::testing::AssertionSuccess();
                    }
                    if (const ActorPtr target = find(driver)) {
                        driver.press(target, dx);
                        // A press acts 40 ms later; the page it opens takes its time.
                        for (int i = 0; i < seconds(0.4) && !done(driver); ++i) {
                            driver.frames(1);
                        }
                    } else {
                        // With no target yet the game still has to advance, or the actor could
                        // never appear.
                        driver.frames(1);
                    }
                }
                // The last press may have worked just as the limit ran out, so the condition is
                // asked once more before failing.
                if (done(driver)) {
                    return ::testing::AssertionSuccess();
                }
                return ::testing::AssertionFailure() << "no effect within " << frameLimit << " frames\n"
                                                     << driver.state();
            }};
}

Step pressMenu(const std::string& id, std::function<bool(PlayDriver&)> done, int frameLimit) {
    return pressUntil(
        "press the menu's " + id, [id](PlayDriver& d) { return menuButton(d, id); }, std::move(done),
        frameLimit);
}

::testing::AssertionResult movesLeft(PlayDriver& driver, SDL_Keycode key) {
    const std::vector<ActorPtr> dolphins = driver.live("Dolphin");
    if (dolphins.empty()) {
        return ::testing::AssertionFailure() << "no dolphin\n" << driver.state();
    }
    const ActorPtr dolphin = dolphins.front();
    // From the right side, so that there is room to go left.
    driver.keyDown(SDLK_RIGHT);
    // Both the arrow and the letter key are held, so going right doesn't depend on which of them
    // steers.
    driver.keyDown(SDLK_d);
    driver.frames(seconds(0.6));
    driver.keyUp(SDLK_RIGHT);
    driver.keyUp(SDLK_d);
    driver.frames(seconds(0.5));
    // Taken after half a second with the keys up, so that the move to the right doesn't count
    // against the key under test.
    const double before = dolphin->getX();
    driver.keyDown(key);
    driver.frames(seconds(0.4));
    driver.keyUp(key);
    const double after = dolphin->getX();
    // The move must exceed 3: from 200, a stop at 196 passes and one at 198 fails.
    if (after < before - 3) {
        return ::testing::AssertionSuccess()
               << SDL_GetKeyName(key) << " moved it from " << before << " to " << after;
    }
    return ::testing::AssertionFailure()
           << SDL_GetKeyName(key) << " left it at " << after << " from " << before;
}

namespace {

// The PNG's width and height from its header.
std::pair<int, int> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // Starts as zeros, so a missing or empty file reads as 0 x 0, which the size check in shot
    // refuses.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto word = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type, 4 bytes each,
    // so the width starts at byte 16 and the height at 20. Both are big-endian: bytes 0, 0, 1, 64
    // give 256 + 64 = 320.
    return {word(16), word(20)};
}

} // namespace

Step shot(const std::string& folder, const std::string& name) {
    return {"shoot " + name, [folder, name](PlayDriver& d) {
                const std::string file = folder + "/" + name + ".png";
                // A long run draws one frame in a few: on to the next drawn one.
                for (int i = 0; i < 16 && !d.frameDrawn(); ++i) {
                    d.frames(1);
                }
                if (const std::optional<std::string> failure = d.screenshot(file)) {
                    return ::testing::AssertionFailure() << *failure;
                }
                // The size is read back from the written file, so a screenshot call that reports
                // no failure but leaves no proper image still fails the step.
                const auto [width, height] = pngSize(file);
                if (width != 320 || height != 560) {
                    return ::testing::AssertionFailure() << name << " is " << width << " x " << height;
                }
                return ::testing::AssertionSuccess();
            }};
}

// Both the scene's flag and a live dolphin are needed: a scene without its player doesn't count as
// a run.
bool inRun(const PlayDriver& driver) {
    return driver.sceneFlag("SceneEvents_0", "_game") && !driver.live("Dolphin").empty();
}

// All three labels must be up together, so a results page that is still filling doesn't count.
bool gameOverShown(const PlayDriver& driver) {
    return driver.shows("Total Score: ") && driver.shows("Rings Collected: ") &&
           driver.shows("Voyaged to Wave: ");
}

Step titleUp(int frameLimit) {
    return waitFor(
        "the title", [](PlayDriver& d) { return d.sceneFlag("title", "_title"); }, frameLimit);
}

Step playFromTitle() {
    return pressUntil(
        "play", [](PlayDriver& d) { return liveActor(d, "TitleButton", "play"); },
        [](PlayDriver& d) { return !d.sceneFlag("title", "_title"); }, seconds(5));
}

// With no chest live the loop is skipped and only the title is awaited. Otherwise each round opens
// one chest, goes back and waits for what follows; 20 rounds at most keep a chest that keeps
// coming back from holding the test forever.
Step openChestsWhileDue() {
    return {"the daily chests while due", [](PlayDriver& driver) {
                // Rewards that wait bring one chest after another, the title only after the last.
                for (int chest = 0; chest < 20 && !driver.live("DailyChest").empty(); ++chest) {
                    const Steps open = {
                        pressUntil(
                            "the daily chest", [](PlayDriver& d) { return liveActor(d, "DailyChest"); },
                            [](PlayDriver& d) { return d.sceneFlag("title", "_chest"); }, seconds(4)),
                        waitFrames(seconds(2)),
                        pressUntil(
                            "back from the chest",
                            [](PlayDriver& d) { return liveActor(d, "TitleButton", "back"); },
                            [](PlayDriver& d) { return !d.sceneFlag("title", "_chest"); }, seconds(6)),
                        waitFor(
                            "the title or the next chest",
                            [](PlayDriver& d) {
                                // Either flag ends the wait: the title ends the chests, while
                                // another chest sends the loop round again.
                                return d.sceneFlag("title", "_title") || d.sceneFlag("title", "_chest");
                            },
                            seconds(12))};
                    if (::testing::AssertionResult opened = runScript(driver, open); !opened) {
                        return opened;
                    }
                }
                return titleUp().run(driver);
            }};
}

// Waits for both the prompt's text and its flag before pressing. The button that resumes carries
// the animation "back", the same one other title pages use, so pressing it without the prompt
// confirmed could hit a different page's button.
Step resumeUnfinishedRun() {
    return {"the unfinished run resumed", [](PlayDriver& driver) {
                const Step prompt = waitFor(
                    "the unfinished-run prompt",
                    [](PlayDriver& d) {
                        return d.shows("Unfinished Game") && d.sceneFlag("title", "_reloadsave");
                    },
                    seconds(3));
                if (::testing::AssertionResult shown = prompt.run(driver); !shown) {
                    return shown;
                }
                return pressUntil(
                           "Resume", [](PlayDriver& d) { return liveActor(d, "TitleButton", "back"); },
                           [](PlayDriver& d) { return !d.sceneFlag("title", "_reloadsave"); }, seconds(4))
                    .run(driver);
            }};
}

// Play leads either straight into a run or to a selection page, recognised by its "back" button,
// which also launches the run. The step waits for whichever comes first and presses on only in the
// second case.
Step startRun() {
    return {"a run started", [](PlayDriver& driver) {
                if (::testing::AssertionResult pressed = playFromTitle().run(driver); !pressed) {
                    return pressed;
                }
                const auto started = [&driver] { return inRun(driver) && driver.shows("WAVE"); };
                const auto selecting = [&driver] {
                    return liveActor(driver, "TitleButton", "back") != nullptr;
                };
                if (!driver.waitUntil(
                        "the run or the selection", [&] { return started() || selecting(); }, seconds(4))) {
                    // The result of the first wait is gone by here, so the same wait is made again
                    // with a limit of 0 to return its failure.
                    return driver.waitUntil(
                        "the run or the selection", [&] { return started() || selecting(); }, 0);
                }
                if (started()) {
                    return ::testing::AssertionSuccess();
                }
                // The selection gets half a second before its button is pressed.
                driver.frames(seconds(0.5));
                return pressUntil(
                           "the launch", [](PlayDriver& d) { return liveActor(d, "TitleButton", "back"); },
                           [&](PlayDriver&) { return started(); }, seconds(6))
                    .run(driver);
            }};
}

// Holds the player by reference, so the player must outlive the step. Dodging is off while the
// step waits for the end and is switched on again on the failing ways out too, since the loop
// leaves by break and not by return.
Step dieUntilGameOver(ScriptedPlayer& player) {
    return {"die until the game over", [&player](PlayDriver& driver) {
                player.dodging = false;
                // A shop that opens on the way holds the waves back: it is sent off.
                const int end = driver.frame() + seconds(240);
                ::testing::AssertionResult over = ::testing::AssertionSuccess();
                while (!gameOverShown(driver) && driver.frame() < end && driver.running()) {
                    if (liveActor(driver, "ShopButton", "goodbye")) {
                        over = pressShopButtons(driver, {"goodbye", "confirm"});
                        if (!over) {
                            break;
                        }
                    }
                    driver.frames(1);
                }
                // A failed shop visit keeps its own message; the zero-length wait supplies one
                // only when time ran out or the game stopped.
                if (over && !gameOverShown(driver)) {
                    over = driver.waitUntil(
                        "the game-over results", [&] { return gameOverShown(driver); }, 0);
                }
                player.dodging = true;
                return over;
            }};
}

Step backToTitleFromGameOver() {
    // A score that earns a chest goes through it first: continue, the chest, continue again.
    return pressUntil(
        "Title on the game-over screen",
        [](PlayDriver& d) {
            // The order matters: the button to the title is preferred, then "cont", and the closed
            // chest is pressed only when neither button is live. As pressUntil asks again each
            // round, one step gets through the whole chain.
            ActorPtr next = liveActor(d, "GameOverButton", "totitle1");
            if (!next) {
                next = liveActor(d, "GameOverButton", "cont");
            }
            return next ? next : liveActor(d, "DailyChest", "closed");
        },
        [](PlayDriver& d) {
            // Both are required, so a moment without buttons while the scene's flag is still set
            // isn't taken for the way out.
            return d.live("GameOverButton").empty() && !d.sceneFlag("gameover", "_gameover");
        },
        seconds(20));
}

Step pauseRun() {
    return {"pause", [](PlayDriver& driver) {
                // Escape is tapped again only after a full second without the menu, five times at
                // most. The "controlmenu" button stands for the open menu.
                for (int tries = 0; tries < 5; ++tries) {
                    driver.tapKey(SDLK_ESCAPE);
                    if (driver.waitUntil(
                            "the menu", [&] { return menuButton(driver, "controlmenu") != nullptr; },
                            seconds(1))) {
                        return ::testing::AssertionSuccess();
                    }
                }
                return ::testing::AssertionFailure() << "Escape opened no menu\n" << driver.state();
            }};
}

// Without a dolphin this is an empty value, so callers can compare powers without checking for the
// player first.
runtime::Dynamic selectedPower(const PlayDriver& driver) {
    const ActorPtr player = liveActor(driver, "Dolphin");
    return player ? player->getValue("Movement", "_power") : runtime::Dynamic();
}

Step stepPower(const std::string& chooser) {
    return {"the chooser " + chooser, [chooser](PlayDriver& d) {
                // Read when the step runs, not when it is built, so it compares with the power
                // that earlier steps left selected.
                const runtime::Dynamic before = selectedPower(d);
                return pressUntil(
                           chooser, [chooser](PlayDriver& p) { return liveActor(p, chooser, "1"); },
                           [&](PlayDriver& p) {
                               // A changed power alone is not enough: the chooser must be back in
                               // animation "1" and the menu's motion over, so that the next step
                               // finds it ready to press.
                               return !(selectedPower(p) == before) && liveActor(p, chooser, "1") &&
                                      !p.sceneFlag("menu", "_motion");
                           },
                           seconds(2))
                    .run(d);
            }};
}

// A shop visit: the roll at the next wave start may open it; goodbye and confirm send it off.
Step visitShopIfItOpens() {
    return {"the shop, if it opens", [](PlayDriver& driver) {
                driver.setScene("SceneEvents_0", "_sincevendor", 4);
                if (!driver.waitUntil(
                        "the shopkeeper", [&] { return !driver.live("Shopkeeper").empty(); }, seconds(40))) {
                    // No shopkeeper within 40 s is a success too, because the opening is left to
                    // the roll.
                    return ::testing::AssertionSuccess();
                }
                return pressShopButtons(driver, {"goodbye", "confirm"});
            }};
}

::testing::AssertionResult pressShopButtons(PlayDriver& driver, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // The shop answers a press by replacing its buttons: the next one is awaited first.
        if (::testing::AssertionResult offered = driver.waitUntil(
                std::string(key) + " offered",
                [&] { return liveActor(driver, "ShopButton", key) != nullptr; }, seconds(4));
            !offered) {
            return offered;
        }
        const Step press = pressUntil(
            key, [key](PlayDriver& d) { return liveActor(d, "ShopButton", key); },
            [key](PlayDriver& d) { return !liveActor(d, "ShopButton", key); }, seconds(8));
        if (::testing::AssertionResult pressed = press.run(driver); !pressed) {
            return pressed;
        }
    }
    return driver.waitUntil(
        "the shopkeeper gone", [&] { return driver.live("Shopkeeper").empty(); }, seconds(6));
}

// One full round from title to title, so rounds can be played one after another. The run number
// picks the extras: every third run, from 1, pauses and resumes, and every fourth, from 2, tries
// the shop instead of waiting 10 s. Run 10 does both (10 % 3 = 1, 10 % 4 = 2), run 3 neither.
Steps soakRun(int run, ScriptedPlayer& player) {
    Steps steps = {titleUp(), openChestsWhileDue(), startRun()};
    if (run % 3 == 1) {
        steps.push_back(waitFrames(seconds(2)));
        steps.push_back(pauseRun());
        steps.push_back(pressMenu("resume", [](PlayDriver& d) { return !menuButton(d, "resume"); }));
    }
    if (run % 4 == 2) {
        steps.push_back(visitShopIfItOpens());
    } else {
        steps.push_back(waitFrames(seconds(10)));
    }
    steps.push_back(dieUntilGameOver(player));
    steps.push_back(backToTitleFromGameOver());
    return steps;
}

} // namespace play
