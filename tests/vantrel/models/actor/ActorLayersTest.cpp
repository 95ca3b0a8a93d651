/*
 * Checks where an actor stands and what follows from it: layer moves, its index inside the layer,
 * anchoring to the screen, pausing, and whether the mouse is over it. The fixture writes a scene
 * with a picture layer between two actor layers, and SetUp looks the three up by id once the base
 * class has done its part. Tests fill a layer through on() and then read layer, index and body
 * state back. The mouse test writes to static Input and camera fields, so each row first restores
 * the camera and zoom.
 */
#include "ActorTestSupport.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/models/actor/ActorTweenProperties.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "com/vantrel/utils/motion/TweenFloat.h"

#include <functional>
#include <gtest/gtest.h>

using namespace test;

namespace {

using com::vantrel::Input;
using com::vantrel::models::actor::ActorType;
using com::vantrel::models::scene::Layer;
using com::vantrel::models::scene::layers::BackgroundLayer;

// A scene of three layers from the back: actors, a picture, actors (data order 0 is drawn in front).
class ActorLayers : public ActorTest {
protected:
    // The loaded order runs the other way from the data: Back has data order 2 and becomes order
    // 0, Front has 0 and becomes 2, as SetUp checks. The last argument of Front is its scroll
    // factor, which the mouse test relies on.
    void writeData() override {
        writeScene(runtime::Dynamic::newArray(
            {actorLayer(2, "Front", 0, 0.5), pictureLayer(1, "Picture", 1), actorLayer(0, "Back", 2)}));
    }
    void SetUp() override {
        ActorTest::SetUp();
        back = std::dynamic_pointer_cast<Layer>(engine->getLayerById(0));
        picture = std::dynamic_pointer_cast<BackgroundLayer>(engine->getLayerById(1));
        front = std::dynamic_pointer_cast<Layer>(engine->getLayerById(2));
        // The casts give null for a layer of the wrong kind. A fatal failure here makes the test
        // framework skip the test body, which would dereference these pointers.
        ASSERT_TRUE(back && picture && front);
        ASSERT_EQ(engine->getNumberOfLayers(), 3);
        ASSERT_EQ(back->order, 0);
        ASSERT_EQ(front->order, 2);
    }
    // Simple-mode actors put on the layer in order.
    std::vector<std::shared_ptr<Actor>> on(Layer& layer, int count, int physicsMode = 1) {
        std::vector<std::shared_ptr<Actor>> actors;
        for (int i = 0; i < count; ++i) {
            actors.push_back(plain(physicsMode));
            engine->moveActorToLayer(actors.back(), layer);
        }
        return actors;
    }

    std::shared_ptr<Layer> back;
    std::shared_ptr<BackgroundLayer> picture;
    std::shared_ptr<Layer> front;
};

TEST_F(ActorLayers, LayerMovesLeaveHeadsUpActorsWhereTheyAre) {
    auto backs = on(*back, 2);
    auto fronts = on(*front, 3);
    EXPECT_EQ(fronts[0]->getLayerID(), 2);
    EXPECT_EQ(fronts[0]->getLayerName(), "Front");
    EXPECT_EQ(fronts[0]->getLayerOrder(), 2);
    EXPECT_EQ(fronts[0]->getLayer(), front.get());

    // An actor built for a layer is its top child.
    auto built = Actor::create(engine, 77, 3, 0.0, 0.0, 0, 32.0, 32.0, nullptr, nullptr, nullptr, nullptr,
                               false, false, false, false, Actor::ShapeArg{}, true, false, 1);
    made.push_back(built);
    EXPECT_EQ(built->layer, back.get());
    EXPECT_EQ(built->getZIndex(), 2);
    // Going to index 0 pushes the two older actors up to 1 and 2. When fronts[1] is sent back
    // later, backs[0] moves from 1 to 2.
    built->sendToBack();
    EXPECT_EQ(built->getZIndex(), 0);

    // Not an actor layer, or none: nothing happens.
    fronts[0]->moveToLayer(picture.get());
    fronts[0]->moveToLayer(nullptr);
    EXPECT_EQ(fronts[0]->layer, front.get());
    EXPECT_EQ(fronts[0]->getZIndex(), 0);

    // Already in the top layer: the actor still becomes its top child.
    fronts[0]->bringToFront();
    EXPECT_EQ(fronts[0]->layer, front.get());
    EXPECT_EQ(fronts[0]->getZIndex(), 2);
    fronts[1]->sendToBack();
    EXPECT_EQ(fronts[1]->layer, back.get());
    EXPECT_EQ(fronts[1]->getZIndex(), 0);
    EXPECT_EQ(backs[0]->getZIndex(), 2);
    // Stepping over the picture layer.
    backs[1]->bringForward();
    EXPECT_EQ(backs[1]->layer, front.get());
    backs[1]->sendBackward();
    EXPECT_EQ(backs[1]->layer, back.get());
    backs[1]->moveToLayer(front.get());
    EXPECT_EQ(backs[1]->layer, front.get());

    // A heads-up actor keeps its layer and index, but reorders within it.
    auto huds = on(*engine->hudLayer, 2);
    ASSERT_TRUE(huds[0]->isAnchoredToScreen());
    // These calls can change an actor's layer, and all must leave a heads-up actor alone.
    // moveToTop afterwards works within the layer and takes it from 0 to 1 of two actors.
    for (const auto& move : std::vector<std::function<void(Actor&)>>{
             [](Actor& a) { a.bringToFront(); }, [](Actor& a) { a.sendToBack(); },
             [](Actor& a) { a.bringForward(); }, [](Actor& a) { a.sendBackward(); },
             [&](Actor& a) { a.moveToLayer(front.get()); }}) {
        move(*huds[0]);
        EXPECT_EQ(huds[0]->layer, engine->hudLayer.get());
        EXPECT_EQ(huds[0]->getZIndex(), 0);
    }
    huds[0]->moveToTop();
    EXPECT_EQ(huds[0]->getZIndex(), 1);
}

TEST_F(ActorLayers, TheIndexStaysWithinTheContainer) {
    struct Row {
        const char* name;
        int start;
        std::function<void(Actor&)> move;
        int index;
    };
    // With three actors on the layer the valid indexes are 0 to 2: 100 is held to 2, -5 to 0, and
    // a step beyond either end stays put.
    const Row rows[] = {
        {"past the top", 0, [](Actor& a) { a.setZIndex(100); }, 2},
        {"below the bottom", 2, [](Actor& a) { a.setZIndex(-5); }, 0},
        {"inside", 0, [](Actor& a) { a.setZIndex(1); }, 1},
        {"down at the bottom", 0, [](Actor& a) { a.moveDown(); }, 0},
        {"up at the top", 2, [](Actor& a) { a.moveUp(); }, 2},
        {"up", 0, [](Actor& a) { a.moveUp(); }, 1},
        {"down", 2, [](Actor& a) { a.moveDown(); }, 1},
        {"to the top", 0, [](Actor& a) { a.moveToTop(); }, 2},
        {"to the bottom", 2, [](Actor& a) { a.moveToBottom(); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto actors = on(*back, 3);
        Actor& actor = *actors[static_cast<std::size_t>(row.start)];
        row.move(actor);
        EXPECT_EQ(actor.getZIndex(), row.index);
        EXPECT_EQ(back->actorContainer->numChildren(), 3);
        // The next row needs an empty container, or its indexes would start at 3. Taking the
        // children out directly does not go through the engine, so each actor's layer pointer is
        // cleared by hand.
        back->actorContainer->removeChildren();
        for (const auto& each : actors) {
            each->layer = nullptr;
        }
    }
    // Outside any container.
    auto loose = plain(1);
    EXPECT_EQ(loose->getLayerID(), -1);
    EXPECT_EQ(loose->getLayerName(), "");
    EXPECT_EQ(loose->getLayerOrder(), -1);
    EXPECT_EQ(loose->getZIndex(), -1);
    loose->setZIndex(3);
    loose->moveUp();
    loose->moveDown();
    loose->moveToTop();
    EXPECT_EQ(loose->parent(), nullptr);
    // An actor in no layer is put on the top one.
    loose->bringToFront();
    EXPECT_EQ(loose->layer, front.get());
    // One that nothing owns cannot be handed to the engine's layer calls.
    Actor bare;
    // With an engine set, the refusals below come from the missing owner and not from a missing
    // engine.
    bare.engine = engine;
    bare.moveToLayer(front.get());
    bare.bringToFront();
    bare.anchorToScreen();
    EXPECT_EQ(bare.layer, nullptr);
    EXPECT_FALSE(bare.isHUD);
}

TEST_F(ActorLayers, AnchoringReturnsTheActorToItsLayerOnTop) {
    for (const bool alwaysSimulate : {false, true}) {
        SCOPED_TRACE(alwaysSimulate ? "always simulated" : "sometimes simulated");
        auto actors = on(*back, 2, 0);
        Actor& actor = *actors[0];
        if (alwaysSimulate) {
            actor.makeAlwaysSimulate(false);
        }
        actor.unanchorFromScreen();
        EXPECT_EQ(actor.layer, back.get()) << "not anchored: nothing";

        actor.anchorToScreen();
        EXPECT_TRUE(actor.isAnchoredToScreen());
        EXPECT_EQ(actor.layer, engine->hudLayer.get());
        EXPECT_EQ(actor.cachedLayer, back.get());
        EXPECT_TRUE(actor.body->isAlwaysActive());
        // Were the layer cached again here, it would be the heads-up layer and the way back would
        // be lost.
        actor.anchorToScreen();
        EXPECT_EQ(actor.cachedLayer, back.get()) << "a second anchor keeps the layer left behind";

        actor.unanchorFromScreen();
        EXPECT_FALSE(actor.isAnchoredToScreen());
        EXPECT_EQ(actor.layer, back.get());
        EXPECT_EQ(actor.cachedLayer, nullptr);
        EXPECT_EQ(actor.getZIndex(), back->actorContainer->numChildren() - 1) << "the top child";
        // Anchoring makes the body always active, so unanchoring has to bring back the earlier
        // setting and not simply switch it off.
        EXPECT_EQ(actor.body->isAlwaysActive(), alwaysSimulate);
    }
}

TEST_F(ActorLayers, OnlyPausableActorsPause) {
    for (const bool pausable : {true, false}) {
        SCOPED_TRACE(pausable ? "pausable" : "not pausable");
        auto type =
            std::make_shared<ActorType>(6, 0, "Fish", 3, 7, nullptr, nullptr, 0, true, pausable, false);
        auto actor = Actor::create(engine, nextID++, 3, 0.0, 0.0, -1, 32.0, 32.0, nullptr, nullptr, type);
        made.push_back(actor);
        actor->fadeTo(0);
        EXPECT_EQ(actor->isPausable(), pausable);
        actor->pause();
        EXPECT_EQ(actor->isPaused(), pausable);
        EXPECT_EQ(actor->tweenProps->alpha->paused(), pausable);
        EXPECT_EQ(actor->body->isPaused(), pausable);
        // Pauses do not add up: one unpause ends two of them.
        actor->pause();
        actor->unpause();
        EXPECT_FALSE(actor->isPaused());
        EXPECT_FALSE(actor->tweenProps->alpha->paused());
        EXPECT_FALSE(actor->body->isPaused());
    }
}

TEST_F(ActorLayers, TheMouseIsOverTheScaledTurnedBox) {
    // A 20 x 10 simple actor with its top-left at (100, 50) and its origin in the centre.
    struct Row {
        const char* name;
        double mouseX;
        double mouseY;
        std::function<void(Actor&)> setUp;
        bool over;
    };
    const auto none = [](Actor&) {};
    // The box covers 100 up to but not including 120 across, and 50 up to 60 down. A camera offset
    // of 50 shifts it to 50 to 70, and the front layer's factor of 0.5 halves that shift, giving
    // 75 to 95. Turned by 90 about (110, 55) it covers 105 to 115 across and 45 to 65 down, so y
    // 63 is in and x 117 is out. A scale of -2 in x widens it to 90 to 130, which takes in 91.
    const Row rows[] = {
        {"left edge", 100, 55, none, true},
        {"top edge", 110, 50, none, true},
        {"right edge", 120, 55, none, false},
        {"bottom edge", 110, 60, none, false},
        {"just inside the right edge", 119.9, 59.9, none, true},
        {"the camera moves the scene", 110, 55, [](Actor&) { Engine::cameraX = 50 * Engine::SCALE; }, false},
        {"the camera, made up for", 60, 55, [](Actor&) { Engine::cameraX = 50 * Engine::SCALE; }, true},
        {"by the layer's scroll factor", 85, 55,
         [this](Actor& a) {
             Engine::cameraX = 50 * Engine::SCALE;
             // Only the pointer is set; the actor does not become a child of the layer, and the
             // loop clears the pointer after the check.
             a.layer = front.get();
         },
         true},
        {"heads-up ignores the camera", 110, 55,
         [](Actor& a) {
             a.isHUD = true;
             Engine::cameraX = 500 * Engine::SCALE;
             Engine::cameraY = 500 * Engine::SCALE;
         },
         true},
        {"heads-up, zoomed: the box halves", 55, 27,
         [this](Actor& a) {
             // A zoom of 2 halves the box to 50 to 60 across and 25 to 30 down, so (55, 27) is
             // inside and (110, 55) no longer is.
             a.isHUD = true;
             engine->zoomMultiplier = 2;
         },
         true},
        {"heads-up, zoomed: the old box is out", 110, 55,
         [this](Actor& a) {
             a.isHUD = true;
             engine->zoomMultiplier = 2;
         },
         false},
        {"heads-up, zoomable: the box stays", 110, 55,
         [this](Actor& a) {
             a.isHUD = true;
             engine->zoomMultiplier = 2;
             engine->isHUDZoomable = true;
         },
         true},
        {"turned: below the unturned box", 110, 63, [](Actor& a) { a.setRotation(90); }, true},
        {"turned: right of the turned box", 117, 55, [](Actor& a) { a.setRotation(90); }, false},
        {"scaled about the origin", 91, 55, [](Actor& a) { a.realScaleX = -2; }, true},
        {"unscaled, the same point is out", 91, 55, none, false},
        {"an off-centre origin recomputes the corner", 100, 55,
         [](Actor& a) {
             // With colX at 0 the box would run from 0 to 20 and miss the point at 100. A hit
             // shows that the stored corner is not used when the origin is off centre.
             a.currOrigin = {0, 0};
             a.colX = 0;
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto actor = plain(1);
        actor->cacheWidth = 20;
        actor->cacheHeight = 10;
        actor->currOrigin = {10, 5};
        // The corner is the real position less the origin: 110 - 10 gives the colX of 100 that the
        // table is built on.
        actor->resetReal(110, 55);
        ASSERT_EQ(actor->colX, 100);
        Engine::cameraX = Engine::cameraY = 0;
        engine->zoomMultiplier = 1;
        engine->isHUDZoomable = false;
        row.setUp(*actor);
        Input::mouseX = row.mouseX * Engine::SCALE;
        Input::mouseY = row.mouseY * Engine::SCALE;
        EXPECT_EQ(actor->isMouseOver(), row.over);
        actor->layer = nullptr;
    }
    Engine::cameraX = Engine::cameraY = 0;

    // The pointer's states, each after the test of the place.
    auto actor = plain(1);
    actor->cacheWidth = actor->cacheHeight = 10;
    actor->currOrigin = {5, 5};
    actor->resetReal(5, 5);
    Input::mouseX = Input::mouseY = 5 * Engine::SCALE;
    Input::mouseDown = Input::mousePressed = true;
    EXPECT_TRUE(actor->isMouseDown());
    EXPECT_TRUE(actor->isMousePressed());
    // Hover needs the pointer over the actor with the button up, so it is false while the button
    // is down.
    EXPECT_FALSE(actor->isMouseHover());
    EXPECT_FALSE(actor->isMouseReleased());
    Input::mouseDown = Input::mousePressed = false;
    Input::mouseReleased = true;
    EXPECT_TRUE(actor->isMouseHover());
    EXPECT_TRUE(actor->isMouseReleased());
    // Released is still set, yet 50 lies outside the box of 0 to 10, so the answer turns false.
    Input::mouseX = 50 * Engine::SCALE;
    EXPECT_FALSE(actor->isMouseReleased());
}

} // namespace
