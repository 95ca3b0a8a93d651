// The shop reached the short way: a save with an unfinished run at wave 5, four waves since the last visit,
// resumed on the title's prompt under a seed whose first roll opens the shop. Then buying through its
// buttons (with 11 rings, so that no relic takes the second offer): a heart, a refused heart, a stat, an
// ability, a refusal for want of rings, and goodbye; then the bought ability on the character sheet's
// left chooser.
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace play {
namespace {

using com::vantrel::behavior::Script;
namespace fs = std::filesystem;

// The first roll at the resumed wave start gives 5 under this seed.
constexpr std::uint32_t SHOP_SEED = 1;

// The checks below count on these numbers. Health 4 becomes 5 with one heart, after which another
// is refused; the 11 rings are compared exactly; and the single unlocked power "1" is the entry
// that the bought ability joins to make two. Change a value here and the expected numbers must
// follow.
constexpr const char* PREPARED_SAVE =
    R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,"lastchest":1704067200000.0,)"
    R"("inventory":{"speed":1},"gamestate":{"wave":5,"score":120,"rings":11,"health":4,"regen":1,"buffdura":1,)"
    R"("speed":1,"firerate":1,"power":1,"sincevendor":4,"gamewaves":4,"enemies":"no","totalrings":12,)"
    R"("unlockedpowers":"1","magnet":0,"revive":0,"flawlessconsec":0}}})";

::testing::AssertionResult holds(bool condition, const std::string& what) {
    // The text is streamed only into a failure, but callers build it before the call, even when
    // the condition holds. What goes into it must therefore be free of side effects.
    return condition ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << what;
}

// Reads the run as it stands in the scene, not the saved file, so a purchase shows up here at
// once. The values compared with == are small whole numbers, which a double holds exactly.
double run(const PlayDriver& d, const char* field) {
    return d.sceneNumber("SceneEvents_0", field);
}

// Looks the item up by the same key that names its shop button, so one string serves for the
// offer, the button and the price.
int price(const PlayDriver& d, const std::string& item) {
    return d.scene("vendor", "_cost").get(item).asInt();
}

// A shop button, once offered, pressed until it has gone (the shop answers by replacing its buttons).
Step choose(const std::string& key) {
    // Two stages in one step. The wait comes first because the press ends when the button is
    // absent, which is also the case before the shop has offered it: without the wait, a button
    // not yet there could pass for one already pressed.
    return {"the shop's " + key, [key](PlayDriver& d) {
                const auto offered = [&] { return liveActor(d, "ShopButton", key) != nullptr; };
                if (::testing::AssertionResult shown = d.waitUntil(key + " offered", offered, seconds(4));
                    !shown) {
                    return shown;
                }
                // The inner step is run on the spot, so its result becomes this step's result. Its
                // functions take their own copy of the key and find the button again through the
                // driver.
                return pressUntil(
                           key, [key](PlayDriver& p) { return liveActor(p, "ShopButton", key); },
                           [key](PlayDriver& p) { return !liveActor(p, "ShopButton", key); }, seconds(6))
                    .run(d);
            }};
}

// The ability's number among the shop's powers, or -1 for anything else on offer.
int abilityNumber(const PlayDriver& d, const std::string& key) {
    // The position in the list is the power's number, so counting starts at 1 and entry 0 is
    // passed over. A key found at position 3 gives 3, which can be compared directly with the
    // selected power; a stat or "no" runs through the list and gives -1.
    const runtime::Dynamic powers = d.scene("vendor", "_powers");
    for (int k = 1; k < powers.length(); ++k) {
        if (powers.at(k).toString() == key) {
            return k;
        }
    }
    return -1;
}

// The meeting point between purchases: choosing and confirming take the buttons away, so the next
// choice has to wait until the main page is back.
Step offers() {
    return waitFor(
        "the offers",
        [](PlayDriver& d) {
            // The buttons are asked for besides the flag, because the steps that follow press
            // them.
            return d.sceneFlag("vendor", "_main") && liveActor(d, "ShopButton", "heart") &&
                   liveActor(d, "ShopButton", "goodbye");
        },
        seconds(6));
}

TEST(ShopTest, APreparedRunReachesTheShopkeeperAndBuys) {
    // The settings must be complete before the driver is built from them. PLAY_SEED replaces the
    // seed for a trial run, but another seed may roll something other than the shop; text that is
    // not a number counts as 0.
    Settings settings = longRun();
    const char* seed = std::getenv("PLAY_SEED");
    settings.seed = seed ? static_cast<std::uint32_t>(std::atoi(seed)) : SHOP_SEED;
    PlayDriver driver(settings);
    driver.writeSave(PREPARED_SAVE);
    ASSERT_TRUE(driver.start()) << driver.failure;
    // Filled in by the checks and read by later steps, which capture them by reference, so they
    // are declared ahead of the script and outlive its run.
    int heartPrice = 0;
    double ringsBefore = 0;
    std::string stat;
    double statBefore = 0;
    std::string ability;
    const Steps script = {
        titleUp(),
        playFromTitle(),
        resumeUnfinishedRun(),
        waitFor(
            "the Shopkeeper", [](PlayDriver& d) { return !d.live("Shopkeeper").empty(); }, seconds(4)),
        waitFor(
            "the welcome", [](PlayDriver& d) { return d.shows("Welcome Traveler!"); }, seconds(2)),
        offers(),
        waitFrames(seconds(0.3)),
        {"the shop shot when asked",
         [](PlayDriver& d) {
             // Without a folder the step succeeds and takes no shot, so the same script serves for
             // testing and for pictures.
             const std::string folder = childSetting("PLAY_SHOTS");
             return folder.empty() ? ::testing::AssertionSuccess() : shot(folder, "shop").run(d);
         }},
        check("the heart's price in waves 1 to 9",
              [&](PlayDriver& d) {
                  // Price and rings are noted before the purchase, because the check after it
                  // works out from them what should be left.
                  heartPrice = price(d, "heart");
                  ringsBefore = run(d, "_rings");
                  // Health 4 and 11 rings also show that the run was resumed from the prepared
                  // save and not begun anew.
                  return holds(heartPrice >= 2 && heartPrice <= 3 && run(d, "_health") == 4 &&
                                   ringsBefore == 11,
                               "heart " + std::to_string(heartPrice));
              }),
        choose("heart"),
        choose("confirm"),
        offers(),
        check("a heart bought",
              [&](PlayDriver& d) {
                  // At a price of 3, for example, 11 rings become 8 while health goes from 4 to 5.
                  return holds(run(d, "_rings") == ringsBefore - heartPrice && run(d, "_health") == 5,
                               "rings " + std::to_string(run(d, "_rings")) + ", health " +
                                   std::to_string(run(d, "_health")));
              }),
        choose("heart"),
        waitFor(
            "full on hearts", [](PlayDriver& d) { return d.shows("You're full") && d.shows("on hearts!"); },
            seconds(3)),
        offers(),
        check("a stat on offer",
              [&](PlayDriver& d) {
                  // The button's value is the offer's key, with "no" for none. The same key names
                  // the dolphin's field, so "speed" is read from "_speed".
                  stat = d.scene("vendor", "_button1").toString();
                  const ActorPtr player = liveActor(d, "Dolphin");
                  statBefore = player ? player->getValue("Movement", "_" + stat).asFloat() : -1;
                  // The price has to fit what the heart left, 8 or 9 rings, or the purchase that
                  // follows would be refused.
                  return holds(stat != "no" && liveActor(d, "ShopButton", stat) &&
                                   price(d, stat) <= run(d, "_rings"),
                               "offer " + stat + " at " + std::to_string(price(d, stat)));
              }),
        {"buy the stat",
         [&](PlayDriver& d) {
             // Built only when the step runs: choose() copies its key, and while the outer script
             // is being put together the stat is still an empty string.
             const Steps buy = {choose(stat), choose("confirm"), offers()};
             return runScript(d, buy);
         }},
        check("the stat raised, its offer gone",
              [&](PlayDriver& d) {
                  const ActorPtr player = liveActor(d, "Dolphin");
                  // If the dolphin is missing both times, -1 is compared with -1 + 1 and the check
                  // fails instead of passing on two absent values.
                  const double now = player ? player->getValue("Movement", "_" + stat).asFloat() : -1;
                  return holds(now == statBefore + 1 && d.scene("vendor", "_button1").toString() != stat,
                               stat + " " + std::to_string(now));
              }),
        check("an ability on offer",
              [&](PlayDriver& d) {
                  ability = d.scene("vendor", "_button2").toString();
                  // A number above 0 proves that the second offer is one of the shop's powers,
                  // since anything else gives -1.
                  return holds(abilityNumber(d, ability) > 0 && liveActor(d, "ShopButton", ability),
                               "offer " + ability);
              }),
        act("rings for the ability",
            [&](PlayDriver& d) { d.setScene("SceneEvents_0", "_rings", price(d, ability)); }),
        {"buy the ability",
         [&](PlayDriver& d) {
             // The step before set the rings to exactly this price, so the purchase does not
             // depend on what the heart and the stat cost.
             const Steps buy = {choose(ability), choose("confirm"), offers()};
             return runScript(d, buy);
         }},
        check("the ability selected and unlocked after the first",
              [&](PlayDriver& d) {
                  const ActorPtr player = liveActor(d, "Dolphin");
                  const runtime::Dynamic unlocked =
                      player ? player->getValue("Movement", "_unlockedpowers") : runtime::Dynamic();
                  // Compared as numbers because the list mixes text and numbers. If the ability
                  // were number 3, the list would hold "1" and 3, with 3 selected. The dolphin is
                  // tested first, so a missing one fails before the list is looked at.
                  return holds(player && Script::asNumber(selectedPower(d)) == abilityNumber(d, ability) &&
                                   unlocked.length() == 2 &&
                                   Script::asNumber(unlocked.at(1)) == abilityNumber(d, ability),
                               "power " + selectedPower(d).toString() + ", unlocked " + unlocked.toString());
              }),
        // Until the next wave saves and reloads the run, the bought ability sits in the unlocked list as a
        // number beside the saved "1": the left chooser still finds it there and steps to the entry before
        // it, and from the first entry round to it.
        pauseRun(),
        pressMenu("character", [](PlayDriver& d) { return liveActor(d, "AbilityChooserLeft") != nullptr; }),
        stepPower("AbilityChooserLeft"),
        check("the entry before the bought ability",
              [&](PlayDriver& d) {
                  return holds(Script::asNumber(selectedPower(d)) == 1,
                               "power " + selectedPower(d).toString());
              }),
        stepPower("AbilityChooserLeft"),
        check("round to the bought ability",
              [&](PlayDriver& d) {
                  return holds(Script::asNumber(selectedPower(d)) == abilityNumber(d, ability),
                               "power " + selectedPower(d).toString());
              }),
        pressMenu("back", [](PlayDriver& d) { return menuButton(d, "resume") != nullptr; }),
        pressMenu("resume", [](PlayDriver& d) { return !menuButton(d, "resume"); }),
        offers(),
        act("the rings spent", [](PlayDriver& d) { d.setScene("SceneEvents_0", "_rings", 0); }),
        {"a refusal for want of rings",
         [](PlayDriver& d) {
             // Takes whichever of the two offers is left, the first before the second; when both
             // are "no", the heart is tried instead.
             const std::string offer = d.scene("vendor", "_button1").toString() != "no"
                                           ? d.scene("vendor", "_button1").toString()
                                           : d.scene("vendor", "_button2").toString();
             // Puts health below the 5 at which the shop called the dolphin full, so that a heart,
             // if it comes to that, is refused for the rings and not for the health.
             d.setScene("SceneEvents_0", "_health", 3);
             // No "confirm" here: with 0 rings the refusal answers the choice itself. Waiting for
             // the offers afterwards leaves the shop ready for the goodbye.
             const Steps refused = {choose(offer == "no" ? "heart" : offer),
                                    waitFor(
                                        "too few rings",
                                        [](PlayDriver& p) {
                                            return p.shows("You don't have") && p.shows("enough rings") &&
                                                   p.shows("for that!");
                                        },
                                        seconds(3)),
                                    offers()};
             return runScript(d, refused);
         }},
        choose("goodbye"),
        choose("confirm"),
        waitFor(
            "the next wave", [](PlayDriver& d) { return d.shows("WAVE "); }, seconds(3)),
        waitFor(
            "the Shopkeeper gone", [](PlayDriver& d) { return d.live("Shopkeeper").empty(); }, seconds(4)),
    };
    EXPECT_TRUE(runScript(driver, script));
}

} // namespace
} // namespace play
