/*
 * Checks the shared "projectile" sheet: what a shot does when it touches the player, an enemy, a
 * shield bubble or something that turns it back. Flags on the sheet decide whom a shot hurts and
 * whether it heals or snares, so tests set them after creation and before the first step, when the
 * contact is handled. Results are read from the log of messages and effects, the number of live
 * particles, and the flags and counters of both actors. The later tests cover achievement counters
 * and shots that are recycled and used again, where neither flags, timers nor listeners of the
 * first use may survive.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "platform/system/System.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"

#include <cmath>

namespace playertest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

// Stand-ins for the StarShooter's and the Jelly's sheets: only the counters the shots raise.
class StarShooterSheet : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    void forwardMessage(std::string_view) override {}
    Dynamic _ach;
};

class JellySheet : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    void forwardMessage(std::string_view) override {}
    bool _trip = false;
    double _tripcount = 0;
};

class ProjectileTest : public PlayerGame {
protected:
    void SetUp() override {
        PlayerGame::SetUp();
        // The StarShooter's and the Jelly's scripts are among those left out; the classes
        // registered below take their names before the scene starts.
        leaveOut({"scripts.ActorEvents_14", "scripts.ActorEvents_90", "scripts.ActorEvents_27",
                  "scripts.ActorEvents_55", "scripts.ActorEvents_18", "scripts.ActorEvents_29",
                  "scripts.ActorEvents_21", "scripts.ActorEvents_2", "scripts.Design_71_71_animationoffset",
                  "scripts.ActorEvents_9", "scripts.ActorEvents_98"});
        runtime::Registry& registry = runtime::Registry::global();
        registry.define<StarShooterSheet>("scripts.ActorEvents_14", "com.vantrel.behavior.ActorScript")
            .field("_ach", &StarShooterSheet::_ach);
        registry.define<JellySheet>("scripts.ActorEvents_90", "com.vantrel.behavior.ActorScript")
            .field("_trip", &JellySheet::_trip)
            .field("_tripcount", &JellySheet::_tripcount);
        startRun();
    }

    // A shot at rest over the target's middle, its flags set; the steps until something happened.
    ActorPtr shotOn(const std::string& type, const ActorPtr& target,
                    std::initializer_list<const char*> flags) {
        // The 2 px offset puts a small shot over the target's middle, so the contact comes in the
        // first step.
        const auto shot = create(type, target->getXCenter() - 2, target->getYCenter() - 2);
        for (const char* flag : flags) {
            setValue(shot, "projectile", flag, true);
        }
        // At rest the shot cannot leave the target before the step that is being checked.
        shot->setYVelocity(0);
        return shot;
    }
    ActorPtr enemy(const std::string& type = "Clammer", double health = 2, double x = 30, double y = 40) {
        const auto made = create(type, x, y);
        setValue(made, "Enemy", "_health", health);
        return made;
    }
    std::size_t particles() const { return liveOfType("Particle").size(); }
    std::vector<std::string> effectNames() const {
        std::vector<std::string> names;
        for (const std::string& entry : effects()) {
            // Cuts the step number off: "12 injured" becomes "injured".
            names.push_back(entry.substr(entry.find(' ') + 1));
        }
        return names;
    }
    // A removed actor can be in either state, so both count.
    bool gone(const ActorPtr& actor) const { return actor->recycled || actor->dead; }
};

TEST_F(ProjectileTest, AShotHurtingThePlayerIsRemovedAndGuardsForATenthOfASecond) {
    makePlayer();
    const auto shot = shotOn("ClamShot", player, {});
    clearMessages();
    step();
    EXPECT_EQ(messagesWith("shout _customEvent_dmg").size(), 1u);
    // One burst of 15 belongs to a hit on the player; the tests below use the number to tell hits
    // apart.
    EXPECT_EQ(particles(), 15u);
    EXPECT_TRUE(gone(shot));
    EXPECT_EQ(effectNames(), (std::vector<std::string>{"injured"}));
}

TEST_F(ProjectileTest, AWhirlThatHurtsThePlayerPushesItAsideAtMostEveryTenthOfASecond) {
    makePlayer();
    setSceneValue("SceneEvents_0", "_health", 3);
    const auto shot = create("WhirlpoolBlast", player->getXCenter() - 8, player->getY());
    setValue(shot, "projectile", "_player", true);
    shot->setYVelocity(0);
    clearMessages();
    std::vector<int> pushes;
    for (int i = 0; i < 25; ++i) {
        const std::size_t before = particles();
        step();
        // The whirl is stopped and put back beside the dolphin after each step. Otherwise the push
        // would part them and there would be no second one to measure.
        shot->setXVelocity(0);
        shot->setYVelocity(0);
        shot->setX(player->getXCenter() - 8);
        // A push shows as a burst of at least 15 new particles within one step.
        if (particles() >= before + 15) {
            pushes.push_back(i);
        }
    }
    ASSERT_GE(pushes.size(), 2u);
    for (std::size_t i = 1; i < pushes.size(); ++i) {
        // Ten steps are the 100 ms for which the guard holds off another push.
        EXPECT_GE(pushes[i] - pushes[i - 1], 10);
    }
    EXPECT_FALSE(gone(shot));
    // This contact costs no health and sends no damage message; it only moves the dolphin.
    EXPECT_EQ(sceneNumber("_health"), 3);
    EXPECT_TRUE(messagesWith("_customEvent_dmg").empty());
    EXPECT_GT(player->getXVelocity(), 0);
}

TEST_F(ProjectileTest, ASnaringShotHurtsThenSnaresAndIsRemovedOnce) {
    makePlayer();
    const auto shot = shotOn("ClamShot", player, {"_snare"});
    clearMessages();
    step();
    EXPECT_EQ(messagesWith("shout _customEvent_dmg").size(), 1u);
    EXPECT_EQ(messagesWith("shout _customEvent_snare").size(), 1u);
    // 15 from the hit and 8 from the snare. A shot that was handled twice would leave more.
    EXPECT_EQ(particles(), 23u);
    EXPECT_EQ(effectNames(), (std::vector<std::string>{"injured", "starslow"}));
    EXPECT_TRUE(gone(shot));
    // The hit made the dolphin invulnerable, so the snare did nothing to it.
    EXPECT_EQ(movement("_bufflist").get("snare").toString(), "0");
}

TEST_F(ProjectileTest, APlayerShotHurtsAnEnemyAndAPiercingOneFliesOnAfterAKill) {
    const auto clammer = enemy("Clammer", 2);
    const auto shot = shotOn("SoundShot", clammer, {});
    clearMessages();
    step();
    EXPECT_EQ(value(clammer, "Enemy", "_health").asFloat(), 1);
    // A hit on an enemy makes a burst of 6, smaller than the 15 for the player.
    EXPECT_EQ(particles(), 6u);
    EXPECT_TRUE(gone(shot));
    // A wave kills the first and flies on; the survivor removes it.
    const auto weak = enemy("Clammer", 1, 10, 60);
    const auto wave = shotOn("PierceWave", weak, {});
    step();
    EXPECT_TRUE(gone(weak));
    EXPECT_FALSE(gone(wave));
    const auto strong = enemy("Clammer", 3, 50, 60);
    // Centres the 16 x 6 wave on the second enemy, hence half its width and half its height.
    wave->setX(strong->getXCenter() - 8);
    wave->setY(strong->getYCenter() - 3);
    step(2);
    // With 3 hit points this enemy outlives the hit, and that is what ends the wave.
    EXPECT_FALSE(gone(strong));
    EXPECT_TRUE(gone(wave));
}

TEST_F(ProjectileTest, ASpinningEnemyTurnsTheShotBackWithoutDamage) {
    const auto clammer = enemy("Clammer", 2);
    // The animation alone makes the enemy turn shots back; its other state stays the same.
    clammer->setAnimation("spin");
    const auto shot = shotOn("SoundShot", clammer, {});
    shot->setYVelocity(-8);
    clearMessages();
    step();
    EXPECT_EQ(effectNames(), (std::vector<std::string>{"bubblereflect"}));
    // The turned shot can now hurt the player, and its upward speed of -8 has become a downward
    // one.
    EXPECT_TRUE(value(shot, "projectile", "_player").asBool());
    EXPECT_TRUE(value(shot, "projectile", "_reflect").asBool());
    EXPECT_GT(shot->getYVelocity(), 0);
    EXPECT_EQ(value(clammer, "Enemy", "_health").asFloat(), 2);
    EXPECT_FALSE(gone(shot));
    // No further bounce for 750 ms while in contact.
    for (int i = 0; i < 70; ++i) {
        shot->setXY(clammer->getXCenter() - 2, clammer->getYCenter() - 2);
        step();
    }
    EXPECT_EQ(effectNames().size(), 1u);
    EXPECT_TRUE(value(shot, "projectile", "_reflect").asBool());
    shot->setXY(5, 5);
    // The 60 ms bring the time since the bounce to about 760 ms, just past the guard, so the flag
    // must be off again.
    runFor(60);
    EXPECT_FALSE(value(shot, "projectile", "_reflect").asBool());
}

TEST_F(ProjectileTest, AHealingShotHealsOnceAndSparesPuffers) {
    struct Row {
        std::string type;
        bool healed;
        bool heals;
    };
    // An enemy that is already healed and a Puffer must both be passed over, without message or
    // burst.
    for (const Row& row :
         {Row{"Clammer", false, true}, Row{"Clammer", true, false}, Row{"Puffer", false, false}}) {
        SCOPED_TRACE(row.type + (row.healed ? " healed" : ""));
        const auto target = enemy(row.type, 2, 30, 30);
        setValue(target, "Enemy", "_healed", row.healed);
        const auto shot = create("ClamShot", target->getXCenter() - 2, target->getYCenter() - 2);
        // The shot must not hurt the player here; with the heal flag set as well, its contact with
        // an enemy heals.
        setValue(shot, "projectile", "_player", false);
        setValue(shot, "projectile", "_heal", true);
        clearMessages();
        // Particles of an earlier row may still be alive, so the burst is counted as a difference.
        const std::size_t before = particles();
        step();
        EXPECT_EQ(messagesWith("_customEvent_heal").size(), row.heals ? 1u : 0u);
        EXPECT_EQ(particles() - before, row.heals ? 7u : 0u);
        // Healing does not use the shot up, so the row has to remove it before the next one
        // starts.
        EXPECT_FALSE(gone(shot));
        Script::recycleActor(shot);
        Script::recycleActor(target);
        step();
    }
}

TEST_F(ProjectileTest, AWhirlDragsAnEnemyTowardsItsSide) {
    // -1 puts the whirl to the left of the enemy and 1 to the right; the enemy must end up on that
    // same side.
    for (double side : {-1.0, 1.0}) {
        SCOPED_TRACE(side);
        const auto target = enemy("Clammer", 2, 30, 30);
        const double startX = target->getX();
        // M 12, D 1.
        queueRolls({12, 1});
        const auto blast =
            create("WhirlpoolBlast", target->getXCenter() - 6 + side * 4, target->getYCenter() - 6);
        blast->setYVelocity(0);
        clearMessages();
        const std::size_t before = particles();
        step();
        EXPECT_TRUE(value(target, "Enemy", "_whirled").asBool());
        EXPECT_EQ(effectNames(), (std::vector<std::string>{"bubblereflect"}));
        EXPECT_EQ(particles() - before, 8u);
        EXPECT_EQ(rollsLeft(), 0u);
        // The drag goes on without the whirl: once begun, it needs no further contact.
        Script::recycleActor(blast);
        runFor(800);
        // The rolled 12 is the distance, so the enemy ends about 12 px left or right of its start,
        // with 2.5 px of tolerance.
        EXPECT_NEAR(target->getX() - startX, side * 12, 2.5);
        Script::recycleActor(target);
        step();
    }
}

TEST_F(ProjectileTest, AShieldBubbleTakesAPlayerShotAndBothGo) {
    const auto bubble = create("EnemyShield", 30, 30);
    const auto shot = shotOn("SoundShot", bubble, {});
    clearMessages();
    step();
    EXPECT_TRUE(gone(bubble));
    EXPECT_TRUE(gone(shot));
    EXPECT_EQ(effectNames(), (std::vector<std::string>{"shieldhit"}));
    EXPECT_EQ(particles(), 6u);
    // A shot that hurts no enemy only sets the guard.
    const auto other = create("EnemyShield", 30, 80);
    const auto harmless = shotOn("SoundShot", other, {});
    // Without this flag the shot does not hurt enemies, so the bubble stays and just the shot's
    // contact guard is set.
    setValue(harmless, "projectile", "_enemy", false);
    step();
    EXPECT_FALSE(gone(other));
    EXPECT_TRUE(value(harmless, "projectile", "_collision").asBool());
}

TEST_F(ProjectileTest, EnemyShotsAreTurnedOnceByAWhirlOrTheBubbleShield) {
    for (const std::string turner : {"WhirlpoolBlast", "BubbleShield"}) {
        SCOPED_TRACE(turner);
        const auto star = create("StarShot", 30, 60);
        star->setYVelocity(3);
        // The turner sits 4 px up and left of the star, so that they overlap from the first step.
        const auto by = create(turner, 26, 56);
        by->setYVelocity(0);
        clearMessages();
        step();
        EXPECT_EQ(effectNames(), (std::vector<std::string>{"bubblereflect"}));
        // The first flag marks the star as turned, which is what keeps it from being turned again.
        // It now hurts enemies and still snares.
        EXPECT_TRUE(value(star, "projectile", "_whirld").asBool());
        EXPECT_TRUE(value(star, "projectile", "_enemy").asBool());
        EXPECT_FALSE(value(star, "projectile", "_heal").asBool());
        EXPECT_TRUE(value(star, "projectile", "_snare").asBool());
        EXPECT_LT(star->getYVelocity(), 0);
        // Put back over the turner, as the bounce has moved it away. The effect count must stay at
        // 1 although they touch again.
        star->setXY(30, 60);
        step(3);
        EXPECT_EQ(effectNames().size(), 1u);
        Script::recycleActor(star);
        Script::recycleActor(by);
        step();
    }
}

TEST_F(ProjectileTest, AchievementCountersUnlockAtTheirThresholds) {
    // PierceWave: the twelfth enemy hit by one wave.
    {
        const auto wave = create("PierceWave", 30, 100);
        wave->setYVelocity(0);
        // Starts two hits short of the threshold, so the loop sees both the hit that must not
        // unlock and the one that must.
        setValue(wave, "ActorEvents_25", "_ach", 10);
        for (int hit = 11; hit <= 12; ++hit) {
            // One hit point makes each target die, so the wave flies on and can meet the next one.
            const auto target = enemy("Clammer", 1, wave->getXCenter() - 5, wave->getY() - 2);
            step(2);
            EXPECT_EQ(value(wave, "ActorEvents_25", "_ach").asFloat(), hit);
            EXPECT_EQ(unlocked("piercingwave"), hit == 12);
        }
        EXPECT_EQ(sceneValue("SceneEvents_0", "_achtext1").toString(), "piercingwave");
        EXPECT_EQ(messagesWith("say SceneEvents_0 _customEvent_achievement").size(), 1u);
        // The clock's time of the unlock, a step or two ago.
        const double at = Script::getGameAttribute("achglobalmap").get("piercingwave").asFloat();
        EXPECT_LE(at, platform::system::System::wallClockMs());
        EXPECT_GE(at, platform::system::System::wallClockMs() - 20);
        // Unlocked: no more counting.
        enemy("Clammer", 1, wave->getXCenter() - 5, wave->getY() - 2);
        step(2);
        EXPECT_EQ(value(wave, "ActorEvents_25", "_ach").asFloat(), 12);
        Script::recycleActor(wave);
    }
    // A turned StarShot hitting its StarShooter twice.
    {
        const auto shooter = enemy("StarShooter", 5, 30, 30);
        // One hit is already counted, so the next one reaches the threshold of 2.
        setValue(shooter, "ActorEvents_14", "_ach", 1);
        // The star needs the flag of a turned shot, or it would not hurt the shooter that it
        // belongs to.
        const auto star = shotOn("StarShot", shooter, {"_enemy"});
        step();
        EXPECT_EQ(value(shooter, "ActorEvents_14", "_ach").asFloat(), 2);
        EXPECT_TRUE(unlocked("whirlpoolblast"));
        Script::recycleActor(shooter);
    }
    // The bubble shield's tenth turned shot.
    {
        const auto shield = create("BubbleShield", 40, 60);
        // The tenth turned shot unlocks, so nine are set beforehand and one star is enough.
        setValue(shield, "ActorEvents_115", "_ach", 9);
        const auto star = create("StarShot", 44, 64);
        step();
        EXPECT_EQ(value(shield, "ActorEvents_115", "_ach").asFloat(), 10);
        EXPECT_TRUE(unlocked("bubbleshield"));
    }
}

TEST_F(ProjectileTest, AnAchievementMapThatIsNoMapCountsNothing) {
    Script::setGameAttribute("achglobalmap", "broken");
    const auto wave = create("PierceWave", 30, 100);
    wave->setYVelocity(0);
    // At 11 the next hit would normally reach 12 and unlock. With a text in place of the map the
    // count must not move at all.
    setValue(wave, "ActorEvents_25", "_ach", 11);
    enemy("Clammer", 1, wave->getXCenter() - 5, wave->getY() - 2);
    step(2);
    EXPECT_EQ(value(wave, "ActorEvents_25", "_ach").asFloat(), 11);
}

TEST_F(ProjectileTest, AShotKilledOnScreenLeavesAPop) {
    const auto shot = create("SoundShot", 30, 60);
    // Read before the recycling, since the pop is placed from the shot's middle, 2 px to the left
    // and above.
    const double cx = shot->getXCenter();
    const double cy = shot->getYCenter();
    Script::recycleActor(shot);
    const auto pops = liveOfType("PopEffect");
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_NEAR(pops[0]->getX(), cx - 2, 1e-6);
    EXPECT_NEAR(pops[0]->getY(), cy - 2, 1e-6);
    const auto away = create("SoundShot", 30, -60);
    step();
    Script::recycleActor(away);
    // The count stays at the one pop of the first shot; the one removed above the screen leaves
    // none.
    EXPECT_EQ(liveOfType("PopEffect").size(), 1u);
}

TEST_F(ProjectileTest, TripleShotHitsOnAJellyAreCountedBeforeTheDamage) {
    // Five hit points outlast the three hits below, so the Jelly and its counters can be read to
    // the end.
    const auto jelly = enemy("Jelly", 5, 30, 30);
    for (int hit = 1; hit <= 2; ++hit) {
        const auto shot = shotOn("SoundShot", jelly, {});
        // Marks the shot as part of a triple shot. The flag belongs to another sheet of the shot
        // and not to "projectile".
        setValue(shot, "ActorEvents_7", "_trip", true);
        step();
        EXPECT_TRUE(value(jelly, "ActorEvents_90", "_trip").asBool());
        EXPECT_EQ(value(jelly, "ActorEvents_90", "_tripcount").asFloat(), hit);
    }
    // Not a triple-shot shot: not counted.
    shotOn("SoundShot", jelly, {});
    step();
    EXPECT_EQ(value(jelly, "ActorEvents_90", "_tripcount").asFloat(), 2);
    // All three hits did damage, 5 down to 2, though just two of them were counted.
    EXPECT_EQ(value(jelly, "Enemy", "_health").asFloat(), 2);
}

TEST_F(ProjectileTest, ABounceOffASpinningEnemyLetsATurnedShotBeTurnedAgain) {
    const auto star = create("StarShot", 30, 100);
    // The star starts as one that a whirl has already turned, which would normally rule out
    // another turn.
    setValue(star, "projectile", "_whirld", true);
    setValue(star, "projectile", "_enemy", true);
    const auto clammer = enemy("Clammer", 2, 28, 97);
    clammer->setAnimation("spin");
    star->setYVelocity(0);
    step();
    // The bounce clears the mark, so a whirl may turn the shot once more now that it can hurt the
    // player again.
    EXPECT_FALSE(value(star, "projectile", "_whirld").asBool());
    EXPECT_TRUE(value(star, "projectile", "_player").asBool());
}

TEST_F(ProjectileTest, AShotReusedInTheSameStepRunsNoneOfItsOldResets) {
    makePlayer();
    const auto clammer = enemy("Clammer", 9, 30, 30);
    clammer->setAnimation("spin");
    const auto shot = shotOn("SoundShot", clammer, {});
    step();
    // Makes sure the bounce really happened, and with it that the timed resets are pending when
    // the shot is recycled.
    ASSERT_TRUE(value(shot, "projectile", "_reflect").asBool());
    Script::recycleActor(shot);
    const auto again = Script::createRecycledActorOnLayer(Script::getActorTypeByName("SoundShot"), 5, 5,
                                                          engine->getLayerById(0));
    ASSERT_EQ(again, shot);
    again->setYVelocity(0);
    // This guard belongs to the second use. If the first use's 100 ms reset were still to come, it
    // would clear the flag.
    setValue(again, "projectile", "_collision", true);
    // The first use's 100 ms and 750 ms tasks went with it.
    runFor(800);
    EXPECT_TRUE(value(again, "projectile", "_collision").asBool());
    EXPECT_FALSE(value(again, "projectile", "_reflect").asBool());
}

TEST_F(ProjectileTest, AReusedShotStartsAsANewOneWithOneSetOfListeners) {
    const auto first = create("SoundShot", 30, 60);
    // Both flags are set so that the checks after the reuse fail if one is carried over.
    setValue(first, "projectile", "_heal", true);
    setValue(first, "projectile", "_collision", true);
    // On screen: one pop.
    Script::recycleActor(first);
    const auto clammer = enemy("Clammer", 2);
    const auto again =
        Script::createRecycledActorOnLayer(Script::getActorTypeByName("SoundShot"), clammer->getXCenter() - 2,
                                           clammer->getYCenter() - 2, engine->getLayerById(0));
    ASSERT_EQ(again, first);
    again->setYVelocity(0);
    EXPECT_FALSE(value(again, "projectile", "_heal").asBool());
    EXPECT_FALSE(value(again, "projectile", "_collision").asBool());
    clearMessages();
    step();
    // A plain hit, made once: one damage, one burst, removed, and one more pop.
    EXPECT_EQ(value(clammer, "Enemy", "_health").asFloat(), 1);
    EXPECT_EQ(particles(), 6u);
    EXPECT_TRUE(gone(again));
    EXPECT_EQ(liveOfType("PopEffect").size(), 2u);
}

} // namespace
} // namespace playertest
