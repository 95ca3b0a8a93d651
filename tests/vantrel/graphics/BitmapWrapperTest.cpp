/*
 * Checks a wrapper that keeps a bitmap's position in scene pixels and shows it in screen pixels
 * through the static Engine::SCALE. Setters, tweens and access by class name end in the same
 * coordinates, so a value set as imgX is checked against the scaled x(). The scale and the tween
 * manager outlive a test, so the fixture resets both.
 */
#include "com/vantrel/graphics/BitmapWrapper.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/GraphicsClasses.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Registry.h"

#include <gtest/gtest.h>

using com::vantrel::Engine;
using com::vantrel::graphics::BitmapWrapper;
using com::vantrel::utils::motion::TweenManager;

namespace {

class BitmapWrapperTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::SCALE = 4; }
    // Runs while the wrapper still exists, so the tween state is reset before the object the
    // tweens write into is destroyed.
    void TearDown() override {
        TweenManager::resetStatics();
        Engine::SCALE = 1;
    }
    BitmapWrapper wrapper{std::make_shared<platform::display::Bitmap>()};
};

} // namespace

TEST_F(BitmapWrapperTest, PlacesTheImageInScenePixelsFromTheAnchor) {
    wrapper.set_imgX(10);
    EXPECT_EQ(wrapper.x(), 40);
    // The anchor is subtracted as it is, without scaling: 0 x 4 - 16 = -16.
    wrapper.cacheParentAnchor = std::make_shared<platform::geom::Point>(16, 16);
    wrapper.set_imgX(0);
    EXPECT_EQ(wrapper.x(), -16);

    wrapper.cacheParentAnchor = std::make_shared<platform::geom::Point>(0, 0);
    wrapper.set_imgX(2);
    wrapper.set_imgY(3);
    // The origin moves the wrapper by 8 x 4 and the inner bitmap back by as much, so the picture
    // stays at 40 - 32 = 8 while the wrapper's own point becomes the origin. imgX leaves the
    // origin out.
    wrapper.setOrigin(8, 8);
    EXPECT_EQ(wrapper.x(), 8 + 32);
    EXPECT_EQ(wrapper.y(), 12 + 32);
    EXPECT_EQ(wrapper.img->x(), -32);
    EXPECT_EQ(wrapper.img->y(), -32);
    EXPECT_EQ(wrapper.get_imgX(), 2);

    // At scale 2 the same scene position.
    Engine::SCALE = 2;
    wrapper.updateScale();
    EXPECT_EQ(wrapper.x(), (2 + 8) * 2);
    EXPECT_EQ(wrapper.y(), (3 + 8) * 2);
    wrapper.set_smoothing(true);
    EXPECT_TRUE(wrapper.img->smoothing());
}

TEST_F(BitmapWrapperTest, TweensWriteIntoTheWrapperAndPauseAndCancelTogether) {
    auto& props = wrapper.get_tweenProps();
    EXPECT_EQ(&wrapper.get_tweenProps(), &props);
    props.cancel();
    EXPECT_FALSE(props.xy->active());

    props.xy->tween(0, 10, 0, 20, nullptr, 100);
    props.alpha->tween(1, 0, nullptr, 100);
    // Half of the 100 ms: imgX is 5, shown at 5 x 4 = 20.
    TweenManager::update(50);
    EXPECT_DOUBLE_EQ(wrapper.get_imgX(), 5);
    EXPECT_DOUBLE_EQ(wrapper.x(), 20);
    EXPECT_DOUBLE_EQ(wrapper.alpha(), 0.5);
    props.pause();
    // Paused time does not count, so the 10 ms after it make 60 of 100 and imgX 6.
    TweenManager::update(20);
    EXPECT_DOUBLE_EQ(wrapper.get_imgX(), 5);
    props.unpause();
    TweenManager::update(10);
    EXPECT_DOUBLE_EQ(wrapper.get_imgX(), 6);
    props.cancel();
    EXPECT_FALSE(props.xy->active());
    EXPECT_FALSE(props.alpha->active());
    // A tween still running would end at 10 here; cancelling leaves the value where it stood.
    TweenManager::update(40);
    EXPECT_DOUBLE_EQ(wrapper.get_imgX(), 6);
}

TEST_F(BitmapWrapperTest, IsMadeAndUsedByClassNameThroughItsHandle) {
    using com::vantrel::graphics::Handle;
    runtime::Registry registry;
    com::vantrel::graphics::registerGraphicsClasses(registry);
    const runtime::ClassInfo& info = registry.get("com.vantrel.graphics.BitmapWrapper");
    auto image = std::make_shared<platform::display::BitmapData>(4, 4, true, 0);
    const runtime::Dynamic withImage[] = {
        runtime::Dynamic(std::make_shared<Handle<platform::display::BitmapData>>(image))};
    auto handle = std::dynamic_pointer_cast<Handle<BitmapWrapper>>(info.create(withImage));
    ASSERT_NE(handle, nullptr);
    const BitmapWrapper& shown = *handle->object;
    EXPECT_EQ(shown.img->bitmapData(), image);

    // The write by name has to pass through the setter, or x() would not move.
    info.setField(*handle, "imgX", runtime::Dynamic(10));
    EXPECT_EQ(shown.x(), 40);
    EXPECT_EQ(info.getField(*handle, "imgX").asFloat(), 10);
    const runtime::Dynamic origin[] = {runtime::Dynamic(8), runtime::Dynamic(8)};
    info.callMethod(*handle, "setOrigin", origin);
    EXPECT_EQ(shown.x(), 40 + 32);
    EXPECT_EQ(shown.img->x(), -32);

    // Without an image, an empty bitmap.
    auto plain = std::dynamic_pointer_cast<Handle<BitmapWrapper>>(info.create());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->object->img->bitmapData(), nullptr);
}
