/*
 * Checks Script's web functions against a real HTTP server on the loopback address and against
 * URLNavigator's record of opened addresses. A request goes out at once, but its answer reaches
 * the handler while the application runs frames, so the tests alternate frames with a condition
 * through frameUntil. Posting also puts a closing task in engine->tasks, which ties the wait for
 * an answer to the game's clock. Refusals show up as traces, or as the absence of requests, log
 * entries and recorded addresses. The first two tests need no engine and stand outside the
 * fixture.
 */
#include "../EngineTestSupport.h"
#include "LoopbackHttpServer.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLNavigator.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLVariables.h"
#include "runtime/Map.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace com::vantrel;
using namespace std::chrono_literals;
using behavior::Script;
using platform::net::URLNavigator;
using platform::net::URLRequest;
using runtime::Dynamic;

namespace {

class ScriptWebTest : public test::EngineTest {
protected:
    void SetUp() override {
        // A proxy from the environment must not catch the loopback requests.
        setenv("no_proxy", "127.0.0.1", 1);
        // HTTP clients differ in which spelling they read, so both are set; the last argument
        // replaces a value already in the environment.
        setenv("NO_PROXY", "127.0.0.1", 1);
        test::EngineTest::SetUp();
        start();
        // The post tests compare the exact number of tasks, so whatever start() put in the list
        // has to go first.
        engine->tasks.clear();
        URLNavigator::setRecording(true);
        // The record is shared by the whole process, so it is emptied here as well as in TearDown.
        URLNavigator::clearRecordedURLs();
    }
    void TearDown() override {
        URLNavigator::clearRecordedURLs();
        URLNavigator::setRecording(false);
        test::EngineTest::TearDown();
    }

    // Frames of the game loop, a millisecond apart, until the condition holds (five seconds at most).
    bool frameUntil(const std::function<bool()>& done) {
        // Handlers run inside runFrames on this thread, so a wait that merely slept would not see
        // an answer arrive.
        return test::waitUntil(done, 5s, [this] { application->runFrames(1); });
    }

    // The fixture object is made anew for each test, so a test's request count starts at zero.
    test::LoopbackHttpServer server;
};

TEST(ScriptPseudoUnicodeTest, Conversions) {
    // ASCII, the tilde included, passes unchanged; other characters become "~x" and at least four
    // upper-case hex digits. E2 82 AC is U+20AC and gives "~x20AC", while C3 A9 is U+00E9 and is
    // padded to "~x00E9". Some literals are split because a C++ hex escape takes in as many hex
    // digits as follow, and "b" is one.
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {"abc", "abc"},
        {"Hello, world! ~", "Hello, world! ~"},
        {"a\xE2\x82\xAC"
         "b",
         "a~x20ACb"},
        {"\xC3\xA9", "~x00E9"},
        {"\xC2\xA0", "~x00A0"},
        // Above FFFF the digits run to five.
        {"\xF0\x9F\x90\x9F", "~x1F41F"},
        // A text that is no UTF-8 comes back unchanged.
        {"a\xE2\x82", "a\xE2\x82"},
        {"\xC3"
         "b",
         "\xC3"
         "b"},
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

    // The body text is parsed into name and value pairs in their written order. With no body, as
    // above, data stays null for POST as well as GET.
    const URLRequest form = Script::makeURLRequest("https://example.org/p", URLRequest::POST, "a=1&b=2");
    // An ASSERT, since the next check dereferences data.
    ASSERT_NE(form.data, nullptr);
    const std::vector<std::pair<std::string, std::string>> pairs = {{"a", "1"}, {"b", "2"}};
    EXPECT_EQ(form.data->pairs(), pairs);
}

TEST_F(ScriptWebTest, VisitSendsAGetAndTheHandlerHearsTheBodyInALaterFrame) {
    server.respond(200, "hello page");
    struct Heard {
        std::string type;
        std::string data;
        bool afterReturn = false;
        std::thread::id thread;
    };
    std::vector<Heard> heard;
    // The handler copies this flag when it is called, so afterReturn is true only if visitURL had
    // already given back control.
    bool returned = false;
    Script::visitURL(server.url("/visit"), Dynamic::newFunction([&](runtime::Args args) {
                         heard.push_back({args[0].get("type").toString(),
                                          args[0].get("target").get("data").toString(), returned,
                                          std::this_thread::get_id()});
                         return Dynamic();
                     }));
    returned = true;
    // No frame has run yet, so nothing may have been heard, however quickly the server answered.
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(frameUntil([&] { return !heard.empty(); }));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, "complete");
    EXPECT_EQ(heard[0].data, "hello page");
    EXPECT_TRUE(heard[0].afterReturn);
    // The handler must run on the thread that runs the frames, because game code called from it
    // touches engine state without locks.
    EXPECT_EQ(heard[0].thread, std::this_thread::get_id());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/visit");

    // Without a handler the response is traced.
    Script::visitURL(server.url("/again"));
    ASSERT_TRUE(frameUntil([&] { return traces->contains("Visited URL: hello page"); }));
}

TEST_F(ScriptWebTest, PostSendsTheFormAndAnAnswerWithinHalfASecondReachesTheHandler) {
    server.respond(200, "posted");
    // Paused, the closing task cannot count down, however slow this machine is.
    engine->pause();
    std::vector<std::string> log;
    Script::postToURL(server.url("/post"), std::string("a=1&b=2"), test::recorder(log, "done"));
    Script::postToURL(server.url("/empty"), std::nullopt, test::recorder(log, "empty"));
    // One closing task for each post. Neither is bound to an actor, and with no frame run yet the
    // timer still holds the full 500 ms.
    ASSERT_EQ(engine->tasks.size(), 2u);
    EXPECT_EQ(engine->tasks[0]->timer, 500);
    EXPECT_EQ(engine->tasks[0]->actor, nullptr);
    ASSERT_TRUE(frameUntil([&] { return log.size() == 2; }));
    // An answer does not take its closing task out of the list; both tasks are still there, held
    // by the pause.
    EXPECT_EQ(engine->tasks.size(), 2u);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Two connections may be served in either order, so a request is recognised by its target and
    // not by its index. A post without a body arrives with an empty one.
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.body, request.target == "/post" ? "a=1&b=2" : "");
    }
    EXPECT_FALSE(traces->contains("Cannot open URL."));
}

TEST_F(ScriptWebTest, AnAnswerLaterThanHalfASecondNeverReachesTheHandler) {
    // The server keeps its answer back, so the closing task comes due first: 500 ms at 10 ms a
    // step is 50 updates.
    server.hold(true);
    server.respond(200, "too late");
    std::vector<std::string> log;
    Script::postToURL(server.url("/slow"), std::string("a=1"), test::recorder(log, "done"));
    ASSERT_EQ(engine->tasks.size(), 1u);
    // 500 ms of the game's clock: the task closes the loader, and the server sees it go.
    ASSERT_TRUE(frameUntil([&] { return engine->tasks.empty(); }));
    EXPECT_EQ(platform::net::URLLoader::openCount(), 0u);
    // The server notices the dropped connection in real time on its own side, so this wait runs no
    // frames.
    EXPECT_TRUE(test::waitUntil([&] { return server.abandoned() == 1; }, 5s));
    server.hold(false);
    // With the hold lifted, a few more frames give a stray answer the chance to reach the handler
    // before the log is checked.
    application->runFrames(5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ScriptWebTest, FailedAndRefusedRequestsCallNoHandler) {
    test::RefusingPort refusing;
    std::vector<std::string> log;
    Script::visitURL(refusing.url("/x"), test::recorder(log, "visited"));
    // No handler will announce a failed connection, so the count of open loaders falling to zero
    // is the sign that the attempt is over. The "Cannot open URL." trace belongs to addresses
    // refused before sending, hence its absence below.
    ASSERT_TRUE(frameUntil([] { return platform::net::URLLoader::openCount() == 0; }));
    EXPECT_FALSE(traces->contains("Cannot open URL."));

    // Anything but http and https is not sent at all.
    const std::string hostPort = server.url("").substr(7);
    Script::visitURL("ftp://" + hostPort + "/x", test::recorder(log, "visited"));
    EXPECT_TRUE(traces->contains("Cannot open URL."));
    // Cleared so that the next trace can come from the post alone.
    traces->clear();
    Script::postToURL("file:///etc/passwd", std::string("a=1"), test::recorder(log, "posted"));
    EXPECT_TRUE(traces->contains("Cannot open URL."));
    // A refused post must not leave a closing task behind, as there is no loader to close.
    EXPECT_TRUE(engine->tasks.empty());
    EXPECT_EQ(platform::net::URLLoader::openCount(), 0u);
    application->runFrames(5);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ScriptWebTest, TheDefaultHandlerTracesTheResponse) {
    // The handler reads the text from target.data, so the event is built with just that path.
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
    // The whole list is compared, so the file, javascript and empty addresses must each leave no
    // entry.
    EXPECT_EQ(URLNavigator::recordedURLs(), std::vector<std::string>{"https://example.org/page"});
}

TEST_F(ScriptWebTest, SimpleTweetOpensTheConfiguredServicesHomePageWithTheStatus) {
    // Message and address are joined by a space and then percent-encoded together: "&" becomes
    // %26, so it cannot begin another query parameter, and "/" becomes %2F.
    Script::simpleTweet("I scored 100 & more!", "https://wobblefin.example/");
    const std::vector<std::string> expected = {
        "https://microblog.example/home?status=I%20scored%20100%20%26%20more%21"
        "%20https%3A%2F%2Fwobblefin.example%2F"};
    EXPECT_EQ(URLNavigator::recordedURLs(), expected);

    runtime::Map& links = *Config::data->get("links").ifMap();
    links.set("microblog", "https://other.example/");
    Script::simpleTweet("hi", "x");
    EXPECT_EQ(URLNavigator::recordedURLs().back(), "https://other.example/home?status=hi%20x");

    // With no link configured there is nothing to open, and the call answers with a trace instead
    // of an address.
    links.remove("microblog");
    URLNavigator::clearRecordedURLs();
    Script::simpleTweet("hi", "x");
    EXPECT_TRUE(URLNavigator::recordedURLs().empty());
    EXPECT_TRUE(traces->contains("No address is configured for posting messages."));
}

} // namespace
