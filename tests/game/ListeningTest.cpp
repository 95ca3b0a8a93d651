// The listening run: the game played on with the scripted player, the pause menu and the shop visited, while
// every sound effect the game asks "soundblocks" for is followed onto its channel. An effect is lost when no
// channel takes it (refused) or when a later one stops it before its end (cut); none may be. The run lists
// each effect heard and those never heard; the five-minute form fails on any of the latter.
// PLAY_LISTEN_FRAMES sets its length (19500, five minutes, for the full run; the suite runs a short one),
// PLAY_SEED its seed (the five-minute form has its own).
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/SoundChannel.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace play {
namespace {

using com::vantrel::behavior::BehaviorManager;
using com::vantrel::behavior::Script;
namespace fs = std::filesystem;

// The effects' channels, as "soundblocks" uses them.
constexpr int FIRST = 2;
constexpr int LAST = 31;

int listenFrames() {
    const std::string given = childSetting("PLAY_LISTEN_FRAMES");
    return given.empty() ? seconds(75) : std::max(1, std::atoi(given.c_str()));
}

// Every effect request, followed onto the engine's channels.
class Listener {
public:
    struct Count {
        int asked = 0;
        int played = 0;
        int refused = 0;
        int cut = 0;
    };

    Listener() {
        BehaviorManager::messageObserver = [this](const BehaviorManager&, std::string_view behavior,
                                                  std::string_view message, runtime::Args args) {
            if (behavior != "soundblocks" || message != "_customBlock_effect" || args.empty()) {
                return;
            }
            // The request before this one has been answered by now.
            settle();
            pending = Request{args[0].toString(), snapshot()};
            ++counts[pending->sound].asked;
        };
    }
    ~Listener() { BehaviorManager::messageObserver = nullptr; }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Answers the last request; called after each frame too.
    void settle() {
        if (!pending) {
            return;
        }
        const Request request = std::move(*pending);
        pending.reset();
        Count& count = counts[request.sound];
        const auto now = snapshot();
        for (int i = FIRST; i <= LAST; ++i) {
            const Playing& before = request.before[static_cast<std::size_t>(i)];
            const Playing& after = now[static_cast<std::size_t>(i)];
            if (!after.clip || after.clip == before.clip || after.sound != request.sound) {
                continue;
            }
            ++count.played;
            if (before.clip && before.remainingMs > 1) {
                ++counts[before.sound].cut;
                lost.push_back(before.sound + " cut " + std::to_string(static_cast<int>(before.remainingMs)) +
                               " ms before its end by " + request.sound + " on channel " + std::to_string(i));
            }
            return;
        }
        ++count.refused;
        int busy = 0;
        for (int i = FIRST; i <= LAST; ++i) {
            busy += request.before[static_cast<std::size_t>(i)].clip != nullptr;
        }
        lost.push_back(request.sound + " refused with " + std::to_string(busy) + " of " +
                       std::to_string(LAST - FIRST + 1) + " channels playing");
    }

    std::map<std::string, Count> counts;
    std::vector<std::string> lost;

private:
    struct Playing {
        std::shared_ptr<platform::media::SoundChannel> clip;
        std::string sound;
        double remainingMs = 0;
    };
    using Channels = std::array<Playing, LAST + 1>;
    struct Request {
        std::string sound;
        Channels before;
    };
    std::optional<Request> pending;

    static Channels snapshot() {
        Channels out;
        com::vantrel::Engine* engine = Script::engine;
        if (!engine) {
            return out;
        }
        for (int i = FIRST; i <= LAST && i < static_cast<int>(engine->channels.size()); ++i) {
            const auto& channel = engine->channels[static_cast<std::size_t>(i)];
            if (!channel || !channel->currentClip || !channel->currentSound) {
                continue;
            }
            Playing& p = out[static_cast<std::size_t>(i)];
            p.clip = channel->currentClip;
            p.sound = channel->currentSound->name;
            const auto& source = channel->currentSound->src;
            p.remainingMs = source ? source->length() - p.clip->position() : 0;
        }
        return out;
    }
};

// The shop at the next wave start: a heart bought with rings given for it, then goodbye.
Step shopVisit() {
    return {"a shop visit", [](PlayDriver& driver) {
                driver.setScene("SceneEvents_0", "_sincevendor", 5);
                if (!driver.waitUntil(
                        "the shopkeeper", [&] { return !driver.live("Shopkeeper").empty(); }, seconds(40))) {
                    // The wave may be a resumed one, which never opens the shop.
                    return ::testing::AssertionSuccess();
                }
                driver.setScene("SceneEvents_0", "_rings", 40);
                driver.setScene("SceneEvents_0", "_health", 3);
                return pressShopButtons(driver, {"heart", "confirm", "goodbye", "confirm"});
            }};
}

// The pause menu's pages: the options, the character sheet with the next power chosen, and back to the play.
Step pauseVisit(bool options) {
    return {"a pause visit", [options](PlayDriver& driver) {
                // A run lost early has no menu to visit.
                if (!inRun(driver)) {
                    return ::testing::AssertionSuccess();
                }
                // The menu takes no press while a text is coming in: the player pauses mid-wave, with no text
                // coming in.
                const auto calm = [&] {
                    return driver.live("TextActor").empty() &&
                           driver.sceneNumber("SceneEvents_0", "_enemies") >= 3;
                };
                if (!driver.waitUntil("a calm moment", calm, seconds(10))) {
                    return ::testing::AssertionSuccess();
                }
                Steps visit = {pauseRun()};
                if (options) {
                    visit.push_back(pressMenu(
                        "controlmenu", [](PlayDriver& d) { return menuButton(d, "musicvol") != nullptr; }));
                    visit.push_back(pressMenu(
                        "back", [](PlayDriver& d) { return menuButton(d, "character") != nullptr; }));
                }
                visit.push_back(pressMenu("character", [](PlayDriver& d) {
                    return liveActor(d, "AbilityChooserRight", "1") != nullptr;
                }));
                visit.push_back(stepPower("AbilityChooserRight"));
                visit.push_back(
                    pressMenu("back", [](PlayDriver& d) { return menuButton(d, "resume") != nullptr; }));
                visit.push_back(pressMenu("resume", [](PlayDriver& d) { return !menuButton(d, "resume"); }));
                return runScript(driver, visit);
            }};
}

// The seven powers, each used for a while in every run, from another one each time.
constexpr int POWERS = 7;

// The save of an unfinished run, resumed on the title's prompt: a later wave, which starts with one
// formation of every kind of creature, with every power bought, the regeneration raised to feed them and a
// revive stone. A run's game over clears it, so each run writes it again, as a player would come back to a
// run left off.
Step laterRunSaved(int run) {
    return act("a later run saved", [run](PlayDriver& d) {
        runtime::Dynamic state = d.game("gamestate");
        state.set("wave", 8 + run % 3);
        state.set("gamewaves", 7);
        state.set("unlockedpowers", std::string("1,2,3,4,5,6,7"));
        state.set("power", 1 + (run * 3) % POWERS);
        state.set("revive", 1);
        state.set("regen", 6);
        state.set("sincevendor", 0);
        // The resumed wave as the save recorded it: one formation of every kind.
        state.set("enemies", std::string("wigsquid3,clammer,starshooter,mantaray,jelly,octopod,puffer"));
    });
}

// Every sound effect of the content: the sounds that are not streamed.
std::set<std::string> contentEffects() {
    std::set<std::string> names;
    const std::shared_ptr<com::vantrel::Data> data = com::vantrel::Data::get();
    for (const auto& [id, offset] : data->resourceLookup) {
        const auto sound =
            std::dynamic_pointer_cast<com::vantrel::models::Sound>(data->loadResourceFromJom(id));
        if (sound && !sound->streaming) {
            names.insert(sound->name);
        }
    }
    return names;
}

bool fiveMinutes() {
    return listenFrames() >= seconds(300);
}

// Five minutes under this seed hear every effect; "invert" comes only from a rare power-up, which most
// seeds never bring in that time.
constexpr std::uint32_t FIVE_MINUTE_SEED = 11;

TEST(ListeningTest, NoEffectIsLostToABusyChannel) {
    Settings settings = longRun();
    if (fiveMinutes()) {
        settings.seed = FIVE_MINUTE_SEED;
    }
    if (const std::string seed = childSetting("PLAY_SEED"); !seed.empty()) {
        settings.seed = static_cast<std::uint32_t>(std::atoi(seed.c_str()));
    }
    PlayDriver driver(settings);
    // A played tutorial and an item owned, so that "play" offers to resume the saved run.
    driver.writeSave(
        R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,"inventory":{"speed":1}}})");
    ASSERT_TRUE(driver.start()) << driver.failure;
    Listener listener;
    ScriptedPlayer player;
    player.usingPowers = true;
    player.collecting = true;
    player.sparingPuffers = true;
    driver.each = [&](PlayDriver& d) {
        player.steer(d);
        listener.settle();
    };
    const int total = listenFrames();
    int runs = 0;
    while (driver.frame() < total) {
        Steps run = {titleUp(), openChestsWhileDue(), laterRunSaved(runs), startRun()};
        for (int power = 0; power < POWERS; ++power) {
            run.push_back(waitFrames(seconds(4)));
            run.push_back(pauseVisit(power == 0));
        }
        if (runs % 2 == 1) {
            run.push_back(shopVisit());
        }
        run.push_back(waitFrames(seconds(4)));
        run.push_back(dieUntilGameOver(player));
        run.push_back(backToTitleFromGameOver());
        ASSERT_TRUE(runScript(driver, run)) << "run " << runs + 1;
        ++runs;
    }
    listener.settle();
    std::string heard;
    int asked = 0;
    for (const auto& [sound, count] : listener.counts) {
        asked += count.asked;
        heard += " " + sound + " " + std::to_string(count.played);
        if (count.refused || count.cut) {
            heard +=
                " (" + std::to_string(count.refused) + " refused, " + std::to_string(count.cut) + " cut)";
        }
    }
    const std::set<std::string> effects = contentEffects();
    std::string missing;
    for (const std::string& effect : effects) {
        const auto count = listener.counts.find(effect);
        if (count == listener.counts.end() || count->second.played == 0) {
            missing += " " + effect;
        }
    }
    std::printf("listening: %d frames, %d runs, %d effects asked, %zu kinds heard:%s\nnot heard:%s\n",
                driver.frame(), runs, asked, listener.counts.size(), heard.c_str(),
                missing.empty() ? " none" : missing.c_str());
    EXPECT_GT(asked, 0);
    EXPECT_EQ(effects.size(), 29u);
    if (fiveMinutes()) {
        EXPECT_EQ(missing, "") << "effects never heard in five minutes of play";
    }
    for (const std::string& line : listener.lost) {
        ADD_FAILURE() << line;
    }
    for (const std::string& line : driver.traces()) {
        EXPECT_EQ(line.find("no free mixer channel"), std::string::npos) << line;
    }
}

} // namespace
} // namespace play
