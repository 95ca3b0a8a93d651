/*
 * Checks how an actor looks on screen: what hangs from its anchor, its tweens, filters, blend mode
 * and visibility, and the frame that drawImage copies. ActorLook supplies an actor with small
 * animations and a drawing context aimed at a canvas whose drawn items can be read back. Running
 * tweens, the camera and Config::disposeImages are static state, so tests that change them cancel,
 * finish or reset them.
 */
#include "ActorTestSupport.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/graphics/BitmapWrapper.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/graphics/fonts/Label.h"
#include "com/vantrel/models/actor/ActorTweenProperties.h"
#include "com/vantrel/utils/Utils.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/filters/ColorMatrixFilter.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace test;

namespace {

using com::vantrel::Config;
using com::vantrel::graphics::G;
using com::vantrel::utils::motion::Easing;
using com::vantrel::utils::motion::TweenManager;
using com::vantrel::utils::motion::TweenObject;
using platform::display::BlendMode;

// Actors with one 20 x 10 animation of opaque white frames, origin in the centre.
class ActorLook : public ActorTest {
protected:
    // The fixture's shorter helper covers physics mode 0. Other modes need the full argument list,
    // because the mode is its last argument; the new actor is then added to made by hand.
    std::shared_ptr<Actor> shown(double x = 100, double y = 50, int physicsMode = 0) {
        auto s = sprite(0);
        animation(*s, 0, "a", 20, 10, {box(1, 0.5)});
        animation(*s, 1, "b", 20, 10, {box(1, 0.5)});
        if (physicsMode == 0) {
            return actorWith(s, x, y);
        }
        auto actor = Actor::create(engine, nextID++, 3, x, y, -1, 20.0, 10.0, s, nullptr, nullptr, nullptr,
                                   false, false, false, false, Actor::ShapeArg{}, true, false, physicsMode);
        made.push_back(actor);
        return actor;
    }
    // A context drawing into its own shape at (0, 0), unscaled.
    G context(double alpha = 1) {
        G g;
        // The context holds a plain pointer into canvas, so what earlier calls drew stays there
        // until a test clears it.
        g.graphics = &canvas->graphics();
        g.scaleX = g.scaleY = 1;
        g.alpha = alpha;
        return g;
    }
    std::shared_ptr<platform::display::Shape> canvas = std::make_shared<platform::display::Shape>();
};

// What is laid out from the actor's anchor follows it when the animation changes: an image attached at
// (0, 0) and a label at (0, 0) sit at -20 on a 10 x 10 animation at scale 4 and at -40 on a 20 x 20 one.
TEST_F(ActorLook, AttachedImagesAndTheLabelFollowTheAnchor) {
    // The anchor is the centre of the scaled frame: 10 * 4 / 2 gives the 20 for the small
    // animation and 20 * 4 / 2 the 40 for the big one.
    Engine::SCALE = 4;
    auto s = sprite(0);
    animation(*s, 0, "small", 10, 10, {box(0.5, 0.5)});
    animation(*s, 1, "big", 20, 20, {box(1, 1)});
    auto actor = actorWith(s, 100, 50);
    std::vector<std::shared_ptr<com::vantrel::graphics::BitmapWrapper>> images;
    for (int i = 0; i < 2; ++i) {
        images.push_back(std::make_shared<com::vantrel::graphics::BitmapWrapper>(
            std::make_shared<platform::display::Bitmap>(
                std::make_shared<platform::display::BitmapData>(4, 4))));
        // The second image is attached one unit down, which is 4 pixels at this scale. Its y is
        // therefore 4 - 20 on the small animation and 4 - 40 on the big one.
        com::vantrel::behavior::Script::attachImageToActor(images.back(), actor, 0, i);
    }
    auto label = std::make_shared<com::vantrel::graphics::fonts::Label>();
    // This pointer aims at the actor's cacheAnchor but shares ownership of the whole actor. As the
    // actor also holds the label, the two keep each other alive until destroy breaks the ring.
    label->cacheParentAnchor = std::shared_ptr<platform::geom::Point>(actor, &actor->cacheAnchor);
    actor->label = label;
    actor->addChild(label);
    label->updatePosition();
    const auto placed = [&] {
        return std::vector<double>{images[0]->x(), images[1]->y(), label->x(), label->y()};
    };
    EXPECT_EQ(placed(), (std::vector<double>{-20, 4 - 20, -20, -20}));
    // No updatePosition is called from here on: switching the animation has to move the images and
    // the label by itself.
    actor->switchAnimation("big");
    EXPECT_EQ(placed(), (std::vector<double>{-40, 4 - 40, -40, -40}));
    actor->switchAnimation("small");
    EXPECT_EQ(placed(), (std::vector<double>{-20, 4 - 20, -20, -20}));

    // The step hands the label the actor's alpha.
    actor->setAlpha(0.25);
    actor->innerUpdate(10, false);
    EXPECT_EQ(label->getAlpha(), 0.25);

    // A destroyed actor lets go of the label's hold on it.
    std::weak_ptr<Actor> gone = actor;
    actor->destroy();
    made.clear();
    actor.reset();
    EXPECT_TRUE(gone.expired());
    // The label is given the shared zero point and not null, so it still has an anchor to read.
    EXPECT_EQ(label->cacheParentAnchor, com::vantrel::utils::Utils::zero());
}

TEST_F(ActorLook, TweensStartFromThePresentValue) {
    struct Row {
        const char* name;
        int physicsMode;
        std::function<void(Actor&)> setUp;
        std::function<void(Actor&)> call;
        std::function<TweenObject&(Actor&)> tween;
        int duration;
        // Start and end values; a TweenFloat's second pair is unused.
        std::vector<double> bounds;
    };
    const auto none = [](Actor&) {};
    const auto alpha = [](Actor& a) -> TweenObject& { return *a.tweenProps->alpha; };
    const auto angle = [](Actor& a) -> TweenObject& { return *a.tweenProps->angle; };
    const auto xy = [](Actor& a) -> TweenObject& { return *a.tweenProps->xy; };
    const auto scale = [](Actor& a) -> TweenObject& { return *a.tweenProps->realScaleXY; };
    // Times are passed in seconds and kept as whole milliseconds, with one second when none is
    // given: 0.0015 becomes 1.5 and is cut to 1. Bounds are listed as start and end of the first
    // value, then of the second. For the spin by 90, a simple actor starts from realAngle in
    // degrees, so 30 goes to 120, while a physics actor starts from its body's angle in radians,
    // so half pi becomes 90 and goes to 180.
    const Row rows[] = {
        {"fade", 1, [](Actor& a) { a.setAlpha(0.8); }, [](Actor& a) { a.fadeTo(0); }, alpha, 1000, {0.8, 0}},
        {"fade in 1.5 ms", 1, none, [](Actor& a) { a.fadeTo(1, 0.0015); }, alpha, 1, {1, 1}},
        {"grow back",
         1,
         [](Actor& a) {
             a.realScaleX = 2;
             a.realScaleY = 3;
         },
         [](Actor& a) { a.growTo(); },
         scale,
         1000,
         {2, 1, 3, 1}},
        {"spin to",
         1,
         [](Actor& a) { a.realAngle = 30; },
         [](Actor& a) { a.spinTo(45, 2); },
         angle,
         2000,
         {30, 45}},
        {"spin by, simple",
         1,
         [](Actor& a) { a.realAngle = 30; },
         [](Actor& a) { a.spinBy(90); },
         angle,
         1000,
         {30, 120}},
        {"spin by, physics",
         0,
         [](Actor& a) { a.body->setAngle(M_PI / 2); },
         [](Actor& a) { a.spinBy(90); },
         angle,
         1000,
         {M_PI / 2 * 57.29577951308402, M_PI / 2 * 57.29577951308402 + 90}},
        {"move to", 1, none, [](Actor& a) { a.moveTo(10, 20, 2); }, xy, 2000, {100, 10, 50, 20}},
        {"move by", 1, none, [](Actor& a) { a.moveBy(5, -5, 0.5); }, xy, 500, {100, 105, 50, 45}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto actor = shown(100, 50, row.physicsMode);
        row.setUp(*actor);
        row.call(*actor);
        TweenObject& tween = row.tween(*actor);
        EXPECT_TRUE(tween.active());
        EXPECT_EQ(tween.duration(), row.duration);
        EXPECT_EQ(tween.easing(), Easing::linear);
        if (auto* one = dynamic_cast<com::vantrel::utils::motion::TweenFloat*>(&tween)) {
            EXPECT_DOUBLE_EQ(one->startValue(), row.bounds[0]);
            EXPECT_DOUBLE_EQ(one->endValue(), row.bounds[1]);
        } else {
            auto& two = dynamic_cast<com::vantrel::utils::motion::TweenFloat2&>(tween);
            EXPECT_DOUBLE_EQ(two.startValue1(), row.bounds[0]);
            EXPECT_DOUBLE_EQ(two.endValue1(), row.bounds[1]);
            EXPECT_DOUBLE_EQ(two.startValue2(), row.bounds[2]);
            EXPECT_DOUBLE_EQ(two.endValue2(), row.bounds[3]);
        }
        // The running tween would otherwise stay in the manager's static list and spoil the count
        // of active objects at the end of this test.
        actor->cancelTweens();
    }

    // Under a millisecond asks for none: the tween ends at once on the target.
    auto quick = shown(100, 50, 1);
    quick->setAlpha(0.2);
    // 0.0009 seconds is 0.9 ms, which is cut to 0.
    quick->fadeTo(1, 0.0009);
    EXPECT_FALSE(quick->tweenProps->alpha->active());
    EXPECT_EQ(quick->alpha(), 1);

    // A second move replaces the first from wherever the actor then is.
    auto mover = shown(100, 50, 1);
    mover->moveTo(10, 20, 2);
    // 500 of 2000 ms is a quarter of the way, so a linear x lies near 100 - 90 / 4 = 77.5. Only
    // the range is checked; what matters is that the second move starts from this value with its
    // time at 0.
    TweenManager::update(500);
    const double x = mover->getX(false);
    EXPECT_LT(x, 100);
    EXPECT_GT(x, 10);
    mover->moveTo(0, 0, 1);
    EXPECT_EQ(mover->tweenProps->xy->startValue1(), x);
    EXPECT_EQ(mover->tweenProps->xy->time(), 0);
    EXPECT_EQ(mover->tweenProps->xy->duration(), 1000);
    TweenManager::update(1000);
    EXPECT_EQ(mover->getX(false), 0);
    // The list must be empty: the second move has run its full 1000 ms, and the first must not
    // have stayed behind when it was replaced.
    EXPECT_EQ(TweenManager::activeObjects().size(), 0u);
}

TEST_F(ActorLook, FiltersAddUpAndBlendModesReset) {
    auto actor = shown();
    const auto f1 = std::make_shared<platform::filters::ColorMatrixFilter>();
    const auto f2 = std::make_shared<platform::filters::ColorMatrixFilter>();
    const auto f3 = std::make_shared<platform::filters::ColorMatrixFilter>();
    using List = platform::display::DisplayObject::FilterList;
    actor->setFilter({f1});
    // Kept so that the list can be compared after the second call. Adding f2 must build a new list
    // and leave this one alone.
    const auto first = actor->bitmapFilters;
    actor->setFilter({f2});
    EXPECT_EQ(*actor->bitmapFilters, (List{f1, f2}));
    EXPECT_EQ(*first, List{f1}) << "a new list each time";
    ASSERT_TRUE(actor->currAnimation->get_filter());
    EXPECT_EQ(*actor->currAnimation->get_filter(), (List{f1, f2}));
    actor->clearFilters();
    EXPECT_EQ(actor->bitmapFilters, nullptr);
    EXPECT_FALSE(actor->currAnimation->get_filter());
    // After clearing, the list starts over: f1 and f2 do not come back.
    actor->setFilter({f3});
    EXPECT_EQ(*actor->bitmapFilters, List{f3});

    for (const BlendMode mode : {BlendMode::ADD, BlendMode::MULTIPLY, BlendMode::NORMAL}) {
        actor->setBlendMode(mode);
        EXPECT_EQ(actor->blendMode(), mode);
        actor->resetBlendMode();
        EXPECT_EQ(static_cast<int>(actor->blendMode()), 10);
    }

    // Without an animation there is nothing to filter or draw.
    Actor bare;
    bare.setFilter({f1});
    bare.clearFilters();
    G g = context();
    bare.drawImage(g);
    EXPECT_TRUE(canvas->graphics().isEmpty());
    EXPECT_EQ(bare.getCurrentImage(), nullptr);
}

TEST_F(ActorLook, AHiddenActorStillMovesAndCollides) {
    auto actor = shown(100, 50);
    // Both actors are 20 wide and stand 10 apart, so their boxes overlap and one step is enough
    // for a contact.
    auto wall = shown(110, 50);
    actor->disableActorDrawing();
    EXPECT_FALSE(actor->drawsImage());
    EXPECT_FALSE(actor->currAnimation->visible());
    actor->switchAnimation("b");
    EXPECT_FALSE(actor->currAnimation->visible()) << "the next animation is hidden too";
    actor->setXVelocity(10);
    const double before = actor->body->getPosition().x;
    step();
    actor->innerUpdate(10, false);
    EXPECT_NE(actor->body->getPosition().x, before);
    EXPECT_EQ(actor->contactCount, 1);
    actor->enableActorDrawing();
    EXPECT_TRUE(actor->currAnimation->visible());
    EXPECT_EQ(actor->getCurrentImage(), actor->currAnimation->bitmapData());
}

TEST_F(ActorLook, DrawImageCopiesTheFrameAsShown) {
    const double S = Engine::SCALE;
    struct Row {
        const char* name;
        double alpha;
        double angle;
        std::function<void(G&)> setUp;
        // The point drawn at, and the drawn bitmap's alpha at its first frame pixel.
        double px;
        double py;
        std::uint32_t pixelAlpha;
    };
    const auto none = [](G&) {};
    // Half alpha turns 255 into 127.5, which is cut to 127. Turned by 90, the 20 x 10 frame spins
    // about its centre (10, 5): its top-left corner, at (-10, -5) from there, goes to (5, -10),
    // which is the point (15, -5) before scaling.
    const Row rows[] = {
        {"plain", 1, 0, none, 0, 0, 255},
        {"half alpha", 0.5, 0, none, 0, 0, 127},
        {"a negative angle is not corrected", 1, -30, none, 0, 0, 255},
        {"turned by 90", 1, 90, none, 15 * S, -5 * S, 255},
        {"follows the camera", 1, 0,
         [](G& g) {
             g.drawActor = true;
             Engine::cameraX = 7;
         },
         -7, 0, 255},
        {"not for a heads-up actor", 1, 0,
         [this](G& g) {
             g.drawActor = true;
             // setUp runs after shown, so the last entry of made is this row's own actor.
             g.actor = made.back().get();
             g.actor->isHUD = true;
             Engine::cameraX = 7;
         },
         0, 0, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        canvas->graphics().clear();
        Engine::cameraX = 0;
        auto actor = shown(100, 50, 1);
        actor->realAngle = row.angle;
        actor->updateDrawingMatrix(true);
        // The matrix is wiped so that a tx other than 0 afterwards can only come from drawImage
        // rebuilding it.
        actor->drawMatrix.identity();
        actor->disableActorDrawing();
        G g = context(row.alpha);
        row.setUp(g);
        actor->drawImage(g);
        EXPECT_NEAR(g.point.x, row.px, 1e-9);
        EXPECT_NEAR(g.point.y, row.py, 1e-9);
        EXPECT_FALSE(actor->currAnimation->visible()) << "the visibility comes back";
        const auto& items = canvas->graphics().drawItems();
        ASSERT_EQ(items.size(), 1u);
        const auto& frame = actor->currAnimation->bitmapData();
        // A turned frame is drawn from a copy with one spare pixel on each side. The copy is thus
        // 2 larger each way and the first frame pixel sits at (1, 1).
        const int edge = row.angle != 0 ? 1 : 0;
        EXPECT_EQ(items[0].bitmap->width(), frame->width() + 2 * edge);
        EXPECT_EQ(items[0].bitmap->getPixel32(edge, edge) >> 24, row.pixelAlpha);
        EXPECT_EQ(items[0].bitmap == frame, row.alpha == 1 && row.angle == 0)
            << "the frame itself when plain";
        EXPECT_EQ(items[0].repeat, row.angle == 0);
        // The correction rebuilds the drawing matrix only for a positive angle.
        EXPECT_EQ(actor->drawMatrix.tx != 0, row.angle > 0);
    }
    Engine::cameraX = 0;

    // With disposed images nothing is drawn and the visibility is left as it was.
    canvas->graphics().clear();
    auto actor = shown(100, 50, 1);
    actor->disableActorDrawing();
    for (const auto& frame : actor->currAnimation->model->frames) {
        frame->dispose();
    }
    // The flag is up only for the one call and goes down before the checks, as it is static.
    Config::disposeImages = true;
    G g = context();
    actor->drawImage(g);
    Config::disposeImages = false;
    EXPECT_TRUE(canvas->graphics().isEmpty());
    EXPECT_FALSE(actor->currAnimation->visible());
}

} // namespace
