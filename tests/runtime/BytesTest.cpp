#include "runtime/Bytes.h"

#include "runtime/Error.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using runtime::Bytes;
using runtime::OutOfBounds;
using runtime::TextError;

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
    const Bytes::WholeFile missing = Bytes::readWhole("/nonexistent/file.bin");
    EXPECT_EQ(missing.bytes, nullptr);
    EXPECT_EQ(missing.refused, "");
}

namespace {

// Peak resident memory of this process, in KB.
long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The refusal of the read that returns it, checked against the error the throwing read throws (the same
// text); empty when there is none.
std::string refusalOf(const std::string& path) {
    const Bytes::WholeFile read = Bytes::readWhole(path);
    EXPECT_EQ(read.bytes, nullptr);
    std::string thrown;
    try {
        Bytes::fromFile(path);
    } catch (const TextError& error) {
        thrown = error.text();
    }
    EXPECT_EQ(thrown, read.refused);
    return read.refused;
}

} // namespace

// A file past the limit is refused by its size before a byte of it is read (sparse files: they cost no
// disk), naming it and its size as it is, past 2 and 4 GiB too. One at the limit is read whole.
TEST(Bytes, AFileOverTheLimitIsRefusedUnreadNamingItsSize) {
    const std::string path = testing::TempDir() + "bytes-limit-" + std::to_string(getpid()) + ".bin";
    std::ofstream(path).close();
    const long before = peakResidentKb();
    for (const std::int64_t size : {Bytes::maxFileBytes + 1, std::int64_t{3} << 30, std::int64_t{5} << 30}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(truncate(path.c_str(), size), 0) << std::strerror(errno);
        EXPECT_EQ(refusalOf(path), "'" + path + "' is " + std::to_string(size) +
                                       " bytes, over the limit of " + std::to_string(Bytes::maxFileBytes) +
                                       " for a file read whole");
    }
    EXPECT_LT(peakResidentKb() - before, 8 * 1024);

    ASSERT_EQ(truncate(path.c_str(), Bytes::maxFileBytes), 0);
    const auto whole = Bytes::fromFile(path);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->length(), Bytes::maxFileBytes);
    std::remove(path.c_str());
}

// A file that tells no size (a device) is held to the same limit while it is read.
TEST(Bytes, AnEndlessFileIsRefusedAtTheLimit) {
    if (access("/dev/zero", R_OK) != 0) {
        GTEST_SKIP() << "no /dev/zero";
    }
    EXPECT_EQ(refusalOf("/dev/zero"), "'/dev/zero' holds more than the limit of " +
                                          std::to_string(Bytes::maxFileBytes) +
                                          " bytes for a file read whole");
    // A folder opens but does not read, and is no refusal.
    EXPECT_EQ(Bytes::fromFile("/"), nullptr);
    EXPECT_EQ(Bytes::readWhole("/").refused, "");
}
