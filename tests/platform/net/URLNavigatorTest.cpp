/*
 * Checks which addresses the navigator accepts, that accepted ones are recorded while refused ones
 * leave a trace line, and that Lib passes through the same check. The record and the trace sink
 * are static state, so the fixture clears the record before and after a test and unhooks its sink.
 * Two tests without the fixture cover a loader's completion event and form variables.
 */
#include "platform/net/URLNavigator.h"

#include "platform/app/Lib.h"
#include "platform/net/Loader.h"
#include "platform/net/URLVariables.h"
#include "runtime/Trace.h"

#include <gtest/gtest.h>

using platform::net::URLNavigator;
using platform::net::URLRequest;

namespace {

class URLNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        URLNavigator::setRecording(true);
        URLNavigator::clearRecordedURLs();
        runtime::setTraceSink([this](const std::string& line) { traced.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it must go before the fixture is destroyed, or a later trace
        // would write into a dead vector.
        runtime::setTraceSink({});
        URLNavigator::clearRecordedURLs();
    }

    std::vector<std::string> traced;
};

struct UrlCase {
    std::string url;
    bool allowed;
};

// The text before the run of a's is 20 characters long, so the two long cases come to 2048 and
// 2049 and pin the limit as inclusive. The zero-byte case passes its length, 22, because a bare
// literal would end at the zero and become an accepted address.
std::vector<UrlCase> urlCases() {
    return {
        {"http://example.com", true},
        {"https://example.com/path?q=1#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"hTtP://example.com:8080/", true},
        {"https://example.com/" + std::string(2048 - 20, 'a'), true},
        {"https://example.com/" + std::string(2048 - 19, 'a'), false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com", false},
        {"http:/example.com", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"https://example.com/a b", false},
        {"https://example.com/\t", false},
        {"https://example.com/\n--flag", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
        {" https://example.com", false},
        {"", false},
        {"example.com", false},
    };
}

} // namespace

TEST_F(URLNavigatorTest, AcceptsOnlyPlainHttpAndHttpsAddresses) {
    for (const UrlCase& c : urlCases()) {
        SCOPED_TRACE(c.url.substr(0, 60));
        EXPECT_EQ(URLNavigator::isAllowed(c.url), c.allowed);
    }
}

TEST_F(URLNavigatorTest, RecordsAcceptedAddressesAndTracesRefusedOnes) {
    URLNavigator::navigate(URLRequest("https://example.com/page"));
    EXPECT_TRUE(traced.empty());
    URLNavigator::navigate(URLRequest("file:///etc/passwd"));
    URLNavigator::navigate(URLRequest("javascript:alert(1)"));
    EXPECT_EQ(URLNavigator::recordedURLs(), std::vector<std::string>{"https://example.com/page"});
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_NE(traced[0].find("refused 'file:///etc/passwd'"), std::string::npos);
    EXPECT_NE(traced[1].find("refused 'javascript:alert(1)'"), std::string::npos);
}

TEST_F(URLNavigatorTest, LibNavigateToURLGoesThroughTheSameCheck) {
    platform::app::Lib::navigateToURL(URLRequest("HTTP://example.com/x"), "_blank");
    platform::app::Lib::navigateToURL(URLRequest("file:///tmp/x"));
    // The scheme keeps its capitals: the check ignores case, but the address is recorded as it was
    // given.
    EXPECT_EQ(URLNavigator::recordedURLs(), std::vector<std::string>{"HTTP://example.com/x"});
    EXPECT_EQ(traced.size(), 1u);
}

TEST(ImageLoaderTest, ImageLoadersNeverComplete) {
    platform::net::Loader image;
    image.load(URLRequest("https://example.com/a.png"));
    int calls = 0;
    auto listener = platform::events::makeListener([&](platform::events::Event&) { ++calls; });
    image.addEventListener(platform::events::Event::COMPLETE, listener);
    EXPECT_TRUE(image.loading());
    image.close();
    EXPECT_FALSE(image.loading());
    EXPECT_EQ(calls, 0);
}

TEST(URLVariablesTest, DecodesAndEncodesForms) {
    // The empty piece between the two ampersands makes no pair, hence four. In c, %41 decodes to A
    // while %zz is not hexadecimal and stays as text; on output its percent sign becomes %25.
    platform::net::URLVariables vars("a=1&b=two+words&c=%41%zz&&d");
    ASSERT_EQ(vars.pairs().size(), 4u);
    EXPECT_EQ(*vars.get("b"), "two words");
    EXPECT_EQ(*vars.get("c"), "A%zz");
    EXPECT_EQ(*vars.get("d"), "");
    EXPECT_EQ(vars.toString(), "a=1&b=two%20words&c=A%25zz&d=");
}
