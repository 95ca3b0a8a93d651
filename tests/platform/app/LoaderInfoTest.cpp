/*
 * Checks how loading progress is reported and how the shared root container passes its loader info
 * down to its children. Progress and completion arrive as events, which the first test collects in
 * a log to check their order.
 */
#include "platform/display/LoaderInfo.h"

#include "platform/app/Lib.h"
#include "platform/display/Sprite.h"
#include "platform/events/ProgressEvent.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

TEST(LoaderInfo, ProgressThenCompleteOnce) {
    display::LoaderInfo info;
    std::vector<std::string> log;
    info.addEventListener(events::ProgressEvent::PROGRESS,
                          events::makeListener<events::ProgressEvent>([&](events::ProgressEvent& e) {
                              log.push_back(std::to_string(static_cast<int>(e.bytesLoaded())) + "/" +
                                            std::to_string(static_cast<int>(e.bytesTotal())));
                          }));
    info.addEventListener(events::Event::COMPLETE,
                          events::makeListener([&](events::Event&) { log.push_back("complete"); }));
    info.update(100, 400);
    EXPECT_EQ(info.bytesLoaded(), 100);
    // Completing first reports the full amount, 400/400, and then sends the complete event. The
    // second call must add nothing to the log.
    info.complete();
    info.complete();
    EXPECT_EQ(info.bytesLoaded(), 400);
    EXPECT_TRUE(info.isComplete());
    EXPECT_EQ(log, (std::vector<std::string>{"100/400", "400/400", "complete"}));
}

TEST(Lib, CurrentIsMadeOnceWithLoaderInfo) {
    // The root is process-wide, so one left by another test is dropped first.
    app::Lib::resetCurrent();
    auto current = app::Lib::current();
    EXPECT_EQ(app::Lib::current(), current);
    ASSERT_NE(current->loaderInfo(), nullptr);
    auto child = std::make_shared<display::Sprite>();
    current->addChild(child);
    EXPECT_EQ(child->loaderInfo(), current->loaderInfo()); // inherited from the root
    app::Lib::resetCurrent();
    // The old root is still held by current, so its address cannot be reused and the comparison is
    // reliable.
    EXPECT_NE(app::Lib::current(), current);
    app::Lib::resetCurrent();
}
