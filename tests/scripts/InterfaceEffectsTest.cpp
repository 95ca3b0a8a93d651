/*
 * Checks the small interface actors that animate, drift, speak and remove themselves, from
 * particles and bubbles to the splash, text actors, the game over button and the tutorial pointer.
 * The fixture starts a settled scene, and the tests make actors by type name. Random values are
 * scripted with queueRolls, which has to be filled before the creation or step that draws them and
 * in the order of drawing. Time then advances in 10 ms steps, and the exact step at which an actor
 * changes or dies is what many of the tests pin down.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/Registry.h"
#include "scripts/InterfaceTestSupport.h"

#include <cmath>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class InterfaceEffectsTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        startSettled();
    }
    // A fresh actor of the type on the layer with ID 0, away from everything the scene makes.
    ActorPtr make(const std::string& type, double x = 30, double y = 60, int layer = 0) {
        return create(type, x, y, layer);
    }
};

TEST_F(InterfaceEffectsTest, EveryInterfaceClassIsMadeByItsName) {
    // The lookup goes by a string, so the compiler would not notice a class missing from the
    // registry; this list does.
    for (int n : {9,   16,  32,  36,  63,  76,  82,  84,  96,  98,  100, 102, 104, 108,
                  111, 113, 118, 120, 123, 127, 131, 136, 140, 149, 155, 157, 167}) {
        const std::string name = "scripts.ActorEvents_" + std::to_string(n);
        const runtime::ClassInfo* info = runtime::Registry::global().find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->isA("com.vantrel.behavior.ActorScript")) << name;
    }
    EXPECT_EQ(Script::getActorType(118)->name, "bigbubble");
    EXPECT_EQ(Script::getActorType(136)->name, "BackgroundBubble");
}

TEST_F(InterfaceEffectsTest, TypesWithoutEventsRegisterNothingAndForwardSaysToNothing) {
    for (int n : {32, 63, 76, 82, 84, 100, 118, 120}) {
        // Counted before creation, so that tasks belonging to the scene are left out of the
        // comparison.
        const std::size_t tasks = engine->tasks.size();
        const auto actor = engine->createActorOfType(Script::getActorType(n), 20, 20, 0);
        ASSERT_NE(actor, nullptr) << n;
        EXPECT_EQ(engine->tasks.size(), tasks) << n;
        // The arrows also carry the on-screen button behaviour, whose press listener is its own.
        const bool arrow = n == 82 || n == 84;
        EXPECT_EQ(actor->mouseOverListeners.length() > 0, arrow) << n;
        EXPECT_EQ(actor->whenUpdatedListeners.length(), 0) << n;
        EXPECT_EQ(actor->whenKilledListeners.length(), 0) << n;
        const std::string behavior = "ActorEvents_" + std::to_string(n);
        EXPECT_TRUE(actor->say(behavior, "_customEvent_anything").isNull()) << n;
        // The same field names as the base script mean that these classes add no state of their
        // own.
        EXPECT_EQ(runtime::Registry::global().find("scripts." + behavior)->fieldNames(),
                  runtime::Registry::global().find("com.vantrel.behavior.ActorScript")->fieldNames())
            << n;
    }
}

TEST_F(InterfaceEffectsTest, AParticleDrawsItsLookTimingAndDriftFadesAndGoesAt601) {
    // Drawn in this order: the look "3", the three frame durations, the drift on two axes and one
    // last value. The check that no rolls are left shows that creation took all seven.
    queueRolls({3, 40, 50, 60, 1.5, -2, 0.2});
    const auto particle = make("Particle");
    EXPECT_EQ(particle->getAnimation(), "3");
    EXPECT_EQ(particle->currAnimation->getFrameDurations(), (std::vector<int>{40, 50, 60}));
    EXPECT_EQ(rollsLeft(), 0u);
    // Another particle of the same look keeps the durations of the data.
    queueRolls({3});
    const auto other = make("Particle");
    const std::vector<int> shared = other->currAnimation->getFrameDurations();
    // Making the second particle must not overwrite the first one's durations, so they cannot be
    // written into the frames that particles of one look share.
    EXPECT_EQ(particle->currAnimation->getFrameDurations(), (std::vector<int>{40, 50, 60}));
    for (int duration : shared) {
        EXPECT_GE(duration, 33);
        EXPECT_LE(duration, 66);
    }
    // The fade starts at 200 ms and lasts the 0.3 s drawn then.
    runFor(200);
    // Queued now and not at creation, because the fade length is drawn when the fade starts. 200 +
    // 300 ms ends at 500, so at 590 the particle is invisible but still alive.
    queueRolls({0.3});
    runFor(390);
    EXPECT_NEAR(particle->alpha(), 0.0, 1e-9);
    EXPECT_TRUE(particle->isAlive());
    // 601 ms fires on the step after 600.
    step();
    EXPECT_TRUE(particle->isAlive());
    step();
    EXPECT_FALSE(particle->isAlive());
    EXPECT_TRUE(particle->recycled);
}

TEST_F(InterfaceEffectsTest, DriftSpeedGrowsWithTheWave) {
    struct Case {
        Dynamic wave;
        double low;
        double high;
    };
    // The middle speed is 2 at wave 0 and 3 at wave 25, multiplied by 1 + roll: 3 * 0.75 = 2.25
    // and 3 * 1.25 = 3.75. A null wave counts as 0, and a text wave as its number.
    for (const Case& c :
         {Case{Dynamic(), 1.5, 2.5}, Case{0, 1.5, 2.5}, Case{25, 2.25, 3.75}, Case{"25", 2.25, 3.75}}) {
        setSceneValue("SceneEvents_0", "_currentwave", c.wave);
        queueRolls({-0.25});
        const auto low = make("DriftParticle");
        queueRolls({0.25});
        const auto high = make("DriftParticle");
        EXPECT_NEAR(low->getYVelocity(), c.low, 1e-9) << c.wave.toString();
        EXPECT_NEAR(high->getYVelocity(), c.high, 1e-9) << c.wave.toString();
    }
}

TEST_F(InterfaceEffectsTest, ADriftParticleGoesOnceItHasLeftTheScreen) {
    // Starts low and moves down, so it is gone well within the second that follows.
    const auto speck = make("DriftParticle", 40, 136);
    EXPECT_GT(speck->getYVelocity(), 0);
    runFor(1000);
    EXPECT_FALSE(speck->isAlive());
    EXPECT_TRUE(speck->recycled);
}

TEST_F(InterfaceEffectsTest, ABubbleRisesIntoViewAndGoesOnlyOnceItsBottomIsAboveMinusFour) {
    const auto bubble = make("BackgroundBubble", 30, 150, 0);
    EXPECT_LT(bubble->getYVelocity(), -0.59);
    const double startY = bubble->getY();
    runFor(300);
    EXPECT_LT(bubble->getY(), startY);

    queueRolls({0, 0});
    const auto edge = make("BackgroundBubble", 30, 10);
    // Stops the bubble, so that the step does not move it off the exact position set next.
    edge->setYVelocity(0);
    // The bottom is y plus height, here exactly -4. The limit is strict, so the bubble stays; the
    // -5 below is past it.
    edge->setY(-4 - edge->getHeight());
    step();
    EXPECT_TRUE(edge->isAlive()) << "a bottom at exactly -4 stays";
    edge->setY(-5 - edge->getHeight());
    edge->disableBehavior("ActorEvents_136");
    step(3);
    EXPECT_TRUE(edge->isAlive()) << "a disabled bubble is never recycled";
    // Once enabled again, the bubble makes its check on the next step and goes, since it is still
    // above the limit.
    edge->enableBehavior("ActorEvents_136");
    step();
    EXPECT_FALSE(edge->isAlive());
}

// Each step schedules the next from within the task pass, which counts the step it is made in: 640 ms,
// then 1500 and 640 more, each a step early.
TEST_F(InterfaceEffectsTest, TheSplashPlaysItsThreeAnimationsInTurnAndGoes) {
    const auto splash = make("SplashGraphic");
    const std::string first = splash->getAnimation();
    // The first wait takes its full 64 steps because it was scheduled outside the task pass. The
    // second ends after 149 steps instead of 150, and the last after 63 instead of 64.
    runFor(630);
    EXPECT_EQ(splash->getAnimation(), first);
    step();
    EXPECT_EQ(splash->getAnimation(), "static");
    runFor(1480);
    EXPECT_EQ(splash->getAnimation(), "static");
    step();
    EXPECT_EQ(splash->getAnimation(), "exit");
    runFor(620);
    EXPECT_TRUE(splash->isAlive());
    step();
    EXPECT_FALSE(splash->isAlive());
}

TEST_F(InterfaceEffectsTest, SparklesAndPopFlashesLiveTwoHundredMilliseconds) {
    for (const std::string type : {"Sparkle", "PopEffect"}) {
        const auto actor = make(type);
        // 19 steps leave the actor alive, and the twentieth completes 200 ms and removes it.
        runFor(190);
        EXPECT_TRUE(actor->isAlive()) << type;
        step();
        EXPECT_FALSE(actor->isAlive()) << type;
    }
}

TEST_F(InterfaceEffectsTest, AReusedEffectKeepsItsSheetAndLivesItsWholeTimeAgain) {
    for (const auto& [type, sheet] :
         {std::pair{"Sparkle", "ActorEvents_96"}, std::pair{"SpawnEffect", "ActorEvents_47"}}) {
        SCOPED_TRACE(type);
        const auto first = make(type);
        // Kept as a plain address to compare identity: the reused actor must carry the very same
        // script object, not a new one of the same class.
        const auto* script = first->behaviors->find(sheet)->script.get();
        // Half of the first life. Its removal, due at 200 ms, would strike 100 ms into the second
        // life if recycling left it pending, and the check at 190 ms would catch that.
        runFor(100);
        Script::recycleActor(first);
        const auto again = Script::createRecycledActorOnLayer(Script::getActorTypeByName(type), 30, 60,
                                                              engine->getLayerById(0));
        ASSERT_EQ(again, first);
        EXPECT_EQ(again->behaviors->find(sheet)->script.get(), script);
        // Neither the old life's recycle at 200 ms nor a second one: the whole 200 ms from the reuse.
        runFor(190);
        EXPECT_TRUE(again->isAlive());
        step();
        EXPECT_FALSE(again->isAlive());
        // Goes on past the end, to show that nothing brings the actor back or leaves it half
        // alive.
        runFor(300);
        EXPECT_FALSE(again->isAlive());
    }
}

TEST_F(InterfaceEffectsTest, ATextActorInPlaySparksThreeTimesAcrossItsWidthAndGoesAt120) {
    setSceneValue("SceneEvents_0", "_PauseDraw", Dynamic::newArray());
    const std::size_t particlesBefore = liveOfType("Particle").size();
    // Three spark delays, then each spark's x and a still particle.
    queueRolls({0.02, 0.05, 0.11});
    const auto text = make("TextActor", 20.4, 50);
    const double left = text->getX(true);
    const double right = left + text->getWidth();
    // The x rolls lie far outside the text on both sides, so the sparks have to end up at its
    // edges: one at the left edge, one at the whole part of the right edge.
    for (double x : {-100, 1000, -100}) {
        queueRolls({x, 0, 40, 40, 40, 0, 0, 0.2});
    }
    runFor(110);
    auto particles = liveOfType("Particle");
    ASSERT_EQ(particles.size(), particlesBefore + 3);
    std::vector<double> xs;
    for (const auto& particle : particles) {
        EXPECT_EQ(particle->getLayerID(), 0);
        EXPECT_NEAR(particle->getY(), text->getYCenter(), 1e-9);
        xs.push_back(particle->getX());
        EXPECT_GE(particle->getX(), left);
        EXPECT_LE(particle->getX(), right);
    }
    EXPECT_NE(std::find(xs.begin(), xs.end(), left), xs.end());
    EXPECT_NE(std::find(xs.begin(), xs.end(), std::trunc(right)), xs.end());
    EXPECT_TRUE(text->isAlive());
    // The twelfth step completes the 120 ms. The actor was made in play, so the paused list stays
    // empty.
    step();
    EXPECT_FALSE(text->isAlive());
    EXPECT_EQ(sceneValue("SceneEvents_0", "_PauseDraw").length(), 0);
}

TEST_F(InterfaceEffectsTest, ATextActorMadeWhilePausedMovesUpAndHandsItsTextOn) {
    setSceneValue("SceneEvents_0", "_PauseDraw", Dynamic::newArray());
    struct Case {
        const char* text;
        bool appended;
    };
    for (const Case& c : {Case{"Paused", true}, Case{"", true}, Case{"pants", false}}) {
        // Empties the list in place, so that a length of 1 below belongs to this case.
        sceneValue("SceneEvents_0", "_PauseDraw").ifArray()->clear();
        Script::pause();
        const auto actor = make("TextActor", 20, 50, 0);
        // The text is set after creation and still arrives in the list, so the actor must read it
        // later than its own creation.
        actor->setValue("ActorEvents_36", "_text", c.text);
        // The actor was asked for on layer 0; being made while paused moves it to layer 2.
        EXPECT_EQ(actor->getLayerID(), 2) << c.text;
        step(3);
        // The pause ending in between changes nothing.
        Script::unpause();
        runFor(100);
        const Dynamic shown = sceneValue("SceneEvents_0", "_PauseDraw");
        // The text "pants" is the exception that is not handed on, though its actor disappears
        // like the others.
        ASSERT_EQ(shown.length(), c.appended ? 1 : 0) << c.text;
        if (c.appended) {
            EXPECT_EQ(shown.at(0), Dynamic(c.text));
        }
        EXPECT_FALSE(actor->isAlive()) << c.text;
    }
}

TEST_F(InterfaceEffectsTest, ATextActorWithoutThePausedListStillGoes) {
    // Without a list there is nothing to append to, and the actor must still end its 120 ms
    // normally.
    setSceneValue("SceneEvents_0", "_PauseDraw", Dynamic());
    const auto actor = make("TextActor");
    actor->setValue("ActorEvents_36", "_text", "words");
    runFor(130);
    EXPECT_FALSE(actor->isAlive());
}

TEST_F(InterfaceEffectsTest, TheGameOverButtonWaitsThenSaysTheEventOfItsAnimationAtEveryPress) {
    const auto button = make("GameOverButton");
    // The button takes the event name from its animation at the moment of the press. It is "cont"
    // here, but the accepted presses come after the switch to "playagain", so that is the event
    // said.
    button->switchAnimation("cont");
    press(button);
    EXPECT_TRUE(messages().empty()) << "silent in its first 120 ms";
    runFor(120);
    // Other press states stay silent even after the first 120 ms.
    for (int state : {1, 4, 5, -1}) {
        press(button, state);
    }
    EXPECT_TRUE(messages().empty());
    button->switchAnimation("playagain");
    press(button);
    // Muted, the effect block stays silent; the event goes all the same.
    Script::setGameAttribute("mute", true);
    press(button);
    EXPECT_EQ(saysTo("gameover"),
              (std::vector<std::string>{"_customEvent_playagain", "_customEvent_playagain"}));
    EXPECT_EQ(saysTo("soundblocks"),
              (std::vector<std::string>{"_customBlock_effect bubble1", "_customBlock_effect bubble1"}));
    button->disableBehavior("ActorEvents_123");
    clearMessages();
    press(button);
    EXPECT_TRUE(messages().empty());
}

TEST_F(InterfaceEffectsTest, ThePointerSlidesThreeTimesAndEndsWhereItBegan) {
    const auto pointer = make("TutorialPointer", 20, 40);
    EXPECT_TRUE(pointer->alwaysSimulates());
    pointer->say("ActorEvents_140", "_customEvent_slide");
    // One slide takes 1500 ms. After 700 of them the pointer stands 16 to the right of its start,
    // at 36, and after the third round it is back at 20.
    for (int slide = 0; slide < 3; ++slide) {
        runFor(700);
        EXPECT_NEAR(pointer->getX(), 36, 1e-6) << slide;
        runFor(800);
    }
    runFor(100);
    EXPECT_NEAR(pointer->getX(), 20, 1e-6);
}

TEST_F(InterfaceEffectsTest, ThePointerGoes450MillisecondsAfterItsDeathEvenWhileSliding) {
    const auto pointer = make("TutorialPointer", 20, 40);
    pointer->say("ActorEvents_140", "_customEvent_slide");
    runFor(300);
    pointer->say("ActorEvents_140", "_customEvent_death");
    // The 450 ms count from the death event, not from the start of the slide: 44 steps leave the
    // pointer alive and the next one removes it.
    runFor(440);
    EXPECT_TRUE(pointer->isAlive());
    step();
    EXPECT_FALSE(pointer->isAlive());
}

} // namespace
} // namespace gametest
