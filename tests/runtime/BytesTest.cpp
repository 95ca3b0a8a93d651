#include "runtime/Bytes.h"

#include "runtime/Error.h"

#include <climits>
#include <gtest/gtest.h>

using runtime::Bytes;
using runtime::OutOfBounds;

TEST(Bytes, ReadsBigEndianUnaligned) {
    Bytes b({0x00, 0x12, 0x34, 0x56, 0x78, 0x3f, 0x80, 0x00, 0x00});
    EXPECT_EQ(b.getInt32BE(1), 0x12345678);
    EXPECT_EQ(b.getUInt16BE(0), 0x0012);
    EXPECT_EQ(b.getFloat32BE(5), 1.0f);
    EXPECT_EQ(b.getString(1, 2), std::string("\x12\x34"));
}

TEST(Bytes, EveryAccessIsBoundsChecked) {
    Bytes b({1, 2, 3, 4});
    struct Case {
        const char* name;
        std::function<void()> access;
    } cases[] = {
        {"get past end", [&] { b.get(4); }},
        {"get negative", [&] { b.get(-1); }},
        {"set past end", [&] { b.set(4, 0); }},
        {"int32 straddling end", [&] { b.getInt32BE(1); }},
        {"string overflowing int", [&] { b.getString(2, INT_MAX); }},
        {"sub negative length", [&] { b.sub(0, -1); }},
        {"sub past end", [&] { b.sub(3, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.access(), OutOfBounds);
    }
}

TEST(Bytes, AllocIsZeroedAndFromFileOfMissingIsNull) {
    auto b = Bytes::alloc(3);
    EXPECT_EQ(b->length(), 3);
    EXPECT_EQ(b->get(2), 0);
    EXPECT_EQ(Bytes::fromFile("/nonexistent/file.bin"), nullptr);
}
