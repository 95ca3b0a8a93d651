#include "runtime/Error.h"

#include <gtest/gtest.h>

using runtime::OutOfBounds;
using runtime::TextError;

namespace {

// What listener dispatch does: a text error is noted and skipped, any other error goes on up.
bool dispatchSkips(const std::function<void()>& listener) {
    try {
        listener();
    } catch (const TextError&) {
        return true;
    }
    return false;
}

} // namespace

TEST(Error, TextErrorsAreSkippedAndOtherErrorsPropagate) {
    EXPECT_TRUE(dispatchSkips([] { throw TextError("Mod by 0 Error."); }));
    // This holds only while OutOfBounds is not derived from TextError; otherwise dispatch would
    // swallow a bad access.
    EXPECT_THROW(dispatchSkips([] { throw OutOfBounds("offset 4"); }), OutOfBounds);
    EXPECT_THROW(dispatchSkips([] { throw std::runtime_error("other"); }), std::runtime_error);
    EXPECT_THROW(dispatchSkips([] { throw std::logic_error("fault"); }), std::logic_error);
}

TEST(Error, TextErrorKeepsItsText) {
    try {
        throw TextError("Invalid Cast");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid Cast");
        // The error was caught as its base, so this checks that the real type survived. It must
        // come before the cast to a reference below, which would throw std::bad_cast on a
        // mismatch.
        ASSERT_NE(dynamic_cast<const TextError*>(&e), nullptr);
        EXPECT_EQ(dynamic_cast<const TextError&>(e).text(), "Invalid Cast");
    }
}
