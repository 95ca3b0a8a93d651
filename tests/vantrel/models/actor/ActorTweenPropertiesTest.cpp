/*
 * Checks that an actor's position, alpha and angle glides can be paused, resumed, replaced and
 * cancelled. Each test starts a glide through tweenProps, moves the static TweenManager on by hand
 * and reads the actor's value, so no engine frame is involved.
 */
#include "com/vantrel/models/actor/ActorTweenProperties.h"

#include "ActorTestSupport.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "com/vantrel/utils/motion/TweenManager.h"

#include <gtest/gtest.h>

using namespace test;
using com::vantrel::utils::motion::TweenManager;

namespace {

using ActorTweens = ActorTest;

// A simple-mode actor of 10 px whose top-left the position tween glides.
std::shared_ptr<Actor> glider(Engine* engine) {
    // Not added to made, so each test has to destroy the actor itself.
    auto actor = Actor::create(engine, 5, 3, 0.0, 0.0, -1, 10.0, 10.0, nullptr, nullptr, nullptr, nullptr,
                               false, false, false, false, Actor::ShapeArg{}, true, false, 1);
    actor->cacheWidth = actor->cacheHeight = 10;
    actor->setXY(0, 0);
    return actor;
}

TEST_F(ActorTweens, PauseHaltsAndUnpauseResumesWithTheRemainingTime) {
    // The manager is static, so glides left by earlier tests must go before the active ones are
    // checked.
    TweenManager::resetStatics();
    auto actor = glider(engine);
    com::vantrel::models::actor::ActorTweenProperties& props = *actor->tweenProps;
    // Cancelling with nothing running must be harmless and leave no active object behind.
    props.cancel();
    EXPECT_TRUE(TweenManager::activeObjects().empty());

    props.xy->tween(0, 100, 0, 0, nullptr, 100);
    TweenManager::update(50);
    // With no easing given the glide is linear: 50 of 100 gives half the way.
    EXPECT_DOUBLE_EQ(actor->getX(), 50);
    props.pause();
    TweenManager::update(30);
    EXPECT_DOUBLE_EQ(actor->getX(), 50);
    // A new glide of another property runs at once despite the pause.
    props.alpha->tween(1, 0, nullptr, 10);
    TweenManager::update(10);
    EXPECT_EQ(actor->alpha(), 0);
    props.unpause();
    TweenManager::update(30);
    // The 40 that passed while paused do not count: 50 before the pause and 30 after it give 80.
    EXPECT_DOUBLE_EQ(actor->getX(), 80);
    // A second glide of the position replaces the first.
    props.xy->tween(actor->getX(), 0, 0, 0, nullptr, 10);
    TweenManager::update(10);
    EXPECT_DOUBLE_EQ(actor->getX(), 0);
    // The first glide had 20 left to run towards 100; were it still alive, it would show here.
    TweenManager::update(100);
    EXPECT_DOUBLE_EQ(actor->getX(), 0);
    actor->destroy();
}

TEST_F(ActorTweens, CancelStopsTheRunningOnes) {
    TweenManager::resetStatics();
    auto actor = glider(engine);
    actor->tweenProps->angle->tween(0, 90, nullptr, 100);
    TweenManager::update(50);
    actor->cancelTweens();
    TweenManager::update(50);
    // Cancelling keeps the value reached, half of 90, and does not jump to the end.
    EXPECT_DOUBLE_EQ(actor->realAngle, 45);
    EXPECT_FALSE(actor->tweenProps->angle->active());
    actor->destroy();
}

} // namespace
