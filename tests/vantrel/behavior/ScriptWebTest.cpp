#include "../EngineTestSupport.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "platform/net/URLNavigator.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLVariables.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using behavior::Script;
using platform::net::URLNavigator;
using platform::net::URLRequest;
using runtime::Dynamic;

namespace {

class ScriptWebTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
        engine->tasks.clear();
        URLNavigator::setRecording(true);
        URLNavigator::clearRecordedURLs();
    }
    void TearDown() override {
        URLNavigator::clearRecordedURLs();
        URLNavigator::setRecording(false);
        test::EngineTest::TearDown();
    }
};

TEST(ScriptPseudoUnicodeTest, Conversions) {
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {"abc", "abc"},
        {"Hello, world! ~", "Hello, world! ~"},
        {"a\xE2\x82\xAC" "b", "a~x20ACb"},
        {"\xC3\xA9", "~x00E9"},
        {"\xC2\xA0", "~x00A0"},
        // Above FFFF the digits run to five.
        {"\xF0\x9F\x90\x9F", "~x1F41F"},
        // A text that is no UTF-8 comes back unchanged.
        {"a\xE2\x82", "a\xE2\x82"},
        {"\xC3" "b", "\xC3" "b"},
    };
    for (const auto& [input, expected] : rows) {
        SCOPED_TRACE(input);
        EXPECT_EQ(Script::convertToPseudoUnicode(input), expected);
    }
}

TEST(ScriptURLRequestTest, RequestsAreBuiltAsAsked) {
    const URLRequest get = Script::makeURLRequest("https://example.org/a", URLRequest::GET, std::nullopt);
    EXPECT_EQ(get.url, "https://example.org/a");
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.data, nullptr);

    const URLRequest empty = Script::makeURLRequest("https://example.org/p", URLRequest::POST, std::nullopt);
    EXPECT_EQ(empty.method, "POST");
    EXPECT_EQ(empty.data, nullptr);

    const URLRequest form = Script::makeURLRequest("https://example.org/p", URLRequest::POST, "a=1&b=2");
    ASSERT_NE(form.data, nullptr);
    const std::vector<std::pair<std::string, std::string>> pairs = {{"a", "1"}, {"b", "2"}};
    EXPECT_EQ(form.data->pairs(), pairs);
}

TEST_F(ScriptWebTest, PostClosesItsLoaderAfterHalfASecondWithoutCallingTheHandler) {
    std::vector<std::string> log;
    Script::postToURL("https://example.org/post", std::string("a=1&b=2"), test::recorder(log, "done"));
    Script::visitURL("https://example.org/get", test::recorder(log, "visited"));
    ASSERT_EQ(engine->tasks.size(), 1u);
    const auto task = engine->tasks[0];
    EXPECT_EQ(task->timer, 500);
    EXPECT_EQ(task->actor, nullptr);
    for (int i = 0; i < 49; ++i) {
        engine->update(10);
    }
    EXPECT_EQ(engine->tasks.size(), 1u);
    engine->update(10);
    EXPECT_TRUE(engine->tasks.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(traces->contains("Cannot open URL."));
}

TEST_F(ScriptWebTest, TheDefaultHandlerTracesTheResponse) {
    Dynamic target = Dynamic::newMap();
    target.set("data", "hello");
    Dynamic event = Dynamic::newMap();
    event.set("target", target);
    Script::defaultURLHandler(event);
    EXPECT_TRUE(traces->contains("Visited URL: hello"));
}

TEST_F(ScriptWebTest, OnlyWebAddressesOpenInTheBrowser) {
    Script::openURLInBrowser("https://example.org/page");
    Script::openURLInBrowser("file:///etc/passwd");
    Script::openURLInBrowser("javascript:alert(1)");
    Script::openURLInBrowser("");
    EXPECT_EQ(URLNavigator::recordedURLs(), std::vector<std::string>{"https://example.org/page"});
    Script::simpleTweet("message", "https://example.org");
    EXPECT_EQ(URLNavigator::recordedURLs().size(), 1u);
}

} // namespace
