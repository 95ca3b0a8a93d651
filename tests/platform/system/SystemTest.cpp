/*
 * Tests the System class: calendar dates from millisecond times, the virtual clock, the fixed seed
 * and the exit hook. These settings are static and outlive a test, so each test that changes one
 * puts it back before it ends, and the date fixture does the same for the TZ variable.
 */
#include "platform/system/System.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

using platform::system::System;

namespace {

// Local dates depend on the zone; these tests pin it to UTC.
class UtcZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        m_savedZone = zone ? zone : "";
        // An unset TZ and an empty one both leave m_savedZone empty; this flag tells them apart
        // when the variable is restored.
        m_hadZone = zone != nullptr;
        setenv("TZ", "UTC", 1);
        // The C library need not notice a changed TZ until tzset() reads it again.
        tzset();
    }
    void TearDown() override {
        if (m_hadZone) {
            setenv("TZ", m_savedZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string m_savedZone;
    bool m_hadZone = false;
};

} // namespace

TEST_F(UtcZone, LocalDateOfWallClockTimes) {
    struct Case {
        double ms;
        int year, month, day;
    };
    // Months count from 0, so the leap day in February 2024 has month 1. NaN gives the epoch date.
    const Case cases[] = {
        {0, 1970, 0, 1},
        {1704067200000.0, 2024, 0, 1},
        {1709164800000.0 + 3600000.0, 2024, 1, 29}, // leap day, 01:00
        {-5e15, 1970, 0, 1},                        // clamped below
        {1e300, 9999, 11, 31},                      // clamped above
        {std::numeric_limits<double>::quiet_NaN(), 1970, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        const auto date = System::localDate(c.ms);
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, c.day);
    }
    EXPECT_EQ(System::localDate(1709164800000.0 + 3600000.0).hours, 1);
}

TEST(System, VirtualClockAndWallClock) {
    System::useVirtualClock(1000.0);
    EXPECT_TRUE(System::usingVirtualClock());
    EXPECT_EQ(System::getTimer(), 0);
    EXPECT_EQ(System::wallClockMs(), 1000.0);
    System::advanceVirtualClock65ths(1000); // one frame: 15.38 ms
    EXPECT_EQ(System::getTimer(), 15);
    System::advanceVirtualClock(0.7);
    // The fraction of the earlier step is kept: 1000/65 + 0.7 is 16.08, whereas 15 + 0.7 would
    // still read 15.
    EXPECT_EQ(System::getTimer(), 16);
    System::useRealClock();
    EXPECT_FALSE(System::usingVirtualClock());
}

TEST(System, SeedMemoryAndExitHook) {
    System::setFixedSeed(1234);
    EXPECT_EQ(System::entropySeed(), 1234u);
    System::clearFixedSeed();
    EXPECT_GT(System::totalMemory(), 0.0);

    int seen = -1;
    System::setExitHook([&](int code) { seen = code; });
    System::exit(42); // returns: the hook took it
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(System::takePendingExit(), 42);
    // Taking the pending code also clears it, so a second call finds nothing.
    EXPECT_EQ(System::takePendingExit(), std::nullopt);
    System::setExitHook(nullptr);
}
