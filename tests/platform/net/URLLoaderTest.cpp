/*
 * These tests run real HTTP requests from URLLoader against a server on the loopback address and
 * compare what the server received with what the loader's listeners heard. Starting a request and
 * hearing its outcome are separate steps: load or create starts it, and the events come out while
 * the test's own thread pumps URLLoader::deliverFinished. The tests therefore wait by polling with
 * a time limit. A request that cannot be started throws from load, while one that fails later is
 * heard as an error event.
 */
#include "platform/net/URLLoader.h"

#include "CurlOptionStandIn.h"
#include "LoopbackHttpServer.h"
#include "platform/events/ErrorEvent.h"
#include "runtime/Error.h"

#include <cstdlib>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using platform::events::ErrorEvent;
using platform::events::Event;
using platform::net::URLLoader;
using platform::net::URLRequest;
using platform::net::URLVariables;

namespace {

// What a loader's listeners heard, in order.
struct Heard {
    // Compared as a whole list, so a repeated event or a second kind of event fails the test too.
    std::vector<std::string> events;
    std::string data;
    std::string error;
    std::thread::id thread;
};

// GoogleTest builds a new fixture for each test, so the server's request and abandoned counts
// start afresh and a test can compare them with absolute numbers.
class URLLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment must not catch the loopback requests.
        setenv("no_proxy", "127.0.0.1", 1);
        // The last argument makes setenv replace a value that is already there.
        setenv("NO_PROXY", "127.0.0.1", 1);
    }
    void TearDown() override {
        // Nothing left running for the next test.
        EXPECT_EQ(URLLoader::openCount(), 0u);
    }

    // The listeners hold plain references, so heard must outlive the loader's events. Capturing
    // the loader by reference rather than by shared_ptr also keeps it from owning itself through
    // its own listener.
    static void listen(URLLoader& loader, Heard& heard) {
        loader.addEventListener(Event::COMPLETE, platform::events::makeListener([&heard, &loader](Event&) {
                                    heard.events.push_back("complete");
                                    // Copied during the event, because a caller that has dropped
                                    // its handle may have no loader to ask afterwards.
                                    heard.data = loader.data();
                                    heard.thread = std::this_thread::get_id();
                                }));
        loader.addEventListener(URLLoader::IO_ERROR,
                                platform::events::makeListener<ErrorEvent>([&heard](ErrorEvent& event) {
                                    heard.events.push_back("ioError");
                                    heard.error = event.text();
                                }));
    }
    // Frames of the loop, as far as requests go, until something was heard (five seconds at most).
    static bool pumpUntilHeard(const Heard& heard) {
        // False means the time ran out with nothing heard.
        return test::waitUntil([&] { return !heard.events.empty(); }, 5s, &URLLoader::deliverFinished);
    }

    test::LoopbackHttpServer server;
};

TEST_F(URLLoaderTest, GetAndPostDeliverTheBodyInALaterFrameOnTheCallingThread) {
    struct Case {
        std::string method;
        std::string query;
        std::string expectedTarget;
        std::string expectedBody;
    };
    // The same kind of variables travel differently by method: "a=1&b=2" sent by POST leaves the
    // target at "/page" and fills the body, while a GET puts them behind a question mark, with the
    // space in "two words" sent as %20.
    const Case cases[] = {
        {URLRequest::GET, "", "/page", ""},
        {URLRequest::GET, "a=1&b=two words", "/page?a=1&b=two%20words", ""},
        {URLRequest::POST, "a=1&b=2", "/page", "a=1&b=2"},
        {URLRequest::POST, "", "/page", ""},
    };
    server.respond(200, "the answer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.query);
        // The server keeps its requests across the cases, so each case counts from here: 0 for the
        // first, 3 for the fourth.
        const std::size_t before = server.requests().size();
        URLRequest request(server.url("/page"));
        request.method = c.method;
        // With an empty query, data is left unset, which must give a target without a question
        // mark or an empty body.
        if (!c.query.empty()) {
            request.data = std::make_shared<URLVariables>(c.query);
        }
        Heard heard;
        std::shared_ptr<URLLoader> loader = URLLoader::create(request);
        listen(*loader, heard);
        // A plain pointer that doesn't extend the loader's life. It is used only before pumping,
        // since delivery may end the loader.
        URLLoader* seen = loader.get();
        // The platform keeps it while its request runs.
        loader.reset();
        EXPECT_TRUE(heard.events.empty());
        EXPECT_TRUE(seen->loading());
        ASSERT_TRUE(pumpUntilHeard(heard));
        EXPECT_EQ(heard.events, std::vector<std::string>{"complete"});
        EXPECT_EQ(heard.data, "the answer");
        EXPECT_EQ(heard.thread, std::this_thread::get_id());
        const std::vector<test::LoopbackHttpServer::Request> requests = server.requests();
        // Must hold before back() is read, and also catches a request sent twice.
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().method, c.method);
        EXPECT_EQ(requests.back().target, c.expectedTarget);
        EXPECT_EQ(requests.back().body, c.expectedBody);
        if (c.method == URLRequest::POST) {
            EXPECT_EQ(requests.back().contentType, "application/x-www-form-urlencoded");
        }
    }
}

TEST_F(URLLoaderTest, ClosingARunningRequestCancelsItAndItsEvents) {
    // Holding the answer back keeps the request running until close is called.
    server.hold(true);
    server.respond(200, "too late");
    Heard heard;
    URLLoader loader;
    listen(loader, heard);
    loader.load(URLRequest(server.url("/slow")));
    // Waits for the request to arrive, so that there is a connection for the server to see
    // abandoned.
    ASSERT_TRUE(
        test::waitUntil([&] { return server.requests().size() == 1; }, 5s, &URLLoader::deliverFinished));
    loader.close();
    EXPECT_FALSE(loader.loading());
    EXPECT_EQ(URLLoader::openCount(), 0u);
    // The server sees the connection go before it answers.
    EXPECT_TRUE(test::waitUntil([&] { return server.abandoned() == 1; }, 5s));
    server.hold(false);
    // The condition is never true, so this pumps for the full 50 ms to give a stray event time to
    // show up.
    test::waitUntil([] { return false; }, 50ms, &URLLoader::deliverFinished);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(loader.data(), "");

    // A loader destroyed mid-request cancels it likewise.
    server.hold(true);
    {
        URLLoader shortLived;
        listen(shortLived, heard);
        shortLived.load(URLRequest(server.url("/slow")));
        // Two, because the closed request above is still counted.
        ASSERT_TRUE(
            test::waitUntil([&] { return server.requests().size() == 2; }, 5s, &URLLoader::deliverFinished));
    }
    // Checked before any further pumping, so the destructor itself must have ended the request.
    EXPECT_EQ(URLLoader::openCount(), 0u);
    EXPECT_TRUE(test::waitUntil([&] { return server.abandoned() == 2; }, 5s));
    URLLoader::deliverFinished();
    EXPECT_TRUE(heard.events.empty());
}

TEST_F(URLLoaderTest, FailuresAreReportedAsIoErrorsAndNeverAsComplete) {
    test::RefusingPort refusing;
    server.respond(404, "not here");
    struct Case {
        std::string url;
        std::string expectedData;
    };
    // The refused connection yields no body, whereas the 404 has one that stays readable although
    // the outcome is an error.
    const Case cases[] = {{refusing.url("/x"), ""}, {server.url("/missing"), "not here"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Heard heard;
        std::shared_ptr<URLLoader> loader = URLLoader::create(URLRequest(c.url));
        listen(*loader, heard);
        ASSERT_TRUE(pumpUntilHeard(heard));
        EXPECT_EQ(heard.events, std::vector<std::string>{"ioError"});
        EXPECT_NE(heard.error.find(c.url), std::string::npos) << heard.error;
        EXPECT_EQ(loader->data(), c.expectedData);
        EXPECT_FALSE(loader->loading());
    }
}

// An option libcurl refuses stops the request before it goes out: without the protocols' limit a redirect
// could lead anywhere.
TEST_F(URLLoaderTest, ARefusedOptionStopsTheRequestAndSaysSo) {
    // The POSTFIELDS row needs a POST, the method whose variables travel in the body.
    const struct {
        CURLoption option;
        const char* method;
    } cases[] = {
        {CURLOPT_URL, URLRequest::GET},
        {CURLOPT_PROTOCOLS_STR, URLRequest::GET},
        {CURLOPT_REDIR_PROTOCOLS_STR, URLRequest::GET},
        {CURLOPT_WRITEFUNCTION, URLRequest::GET},
        {CURLOPT_PRIVATE, URLRequest::GET},
        {CURLOPT_POSTFIELDS, URLRequest::POST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        URLRequest request(server.url("/refused"));
        request.method = c.method;
        URLLoader loader;
        refuseCurlOption(c.option);
        try {
            loader.load(request);
            ADD_FAILURE() << "the request started";
        } catch (const runtime::TextError& error) {
            EXPECT_EQ(error.text(), "URLLoader: cannot start a request to '" + server.url("/refused") +
                                        "': " + curl_easy_strerror(CURLE_UNKNOWN_OPTION));
        }
        // The refusal stays in force until lifted, and would otherwise spill into the next case.
        acceptEveryCurlOption();
        EXPECT_FALSE(loader.loading());
        EXPECT_EQ(URLLoader::openCount(), 0u);
    }
    // A request that had slipped out could arrive late, so the server gets a moment before its
    // list is checked.
    test::waitUntil([] { return false; }, 50ms, &URLLoader::deliverFinished);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(URLLoaderTest, OnlyHttpAndHttpsAddressesAreSent) {
    const std::string hostPort = server.url("").substr(7);
    // Most rows name the live server's port, so a request sent despite its scheme could reach it.
    // The last two fail on form instead: a raw space, and no address at all.
    const std::string refused[] = {
        "ftp://" + hostPort + "/x",
        "gopher://" + hostPort + "/x",
        "file:///etc/passwd",
        "dict://" + hostPort,
        "telnet://" + hostPort,
        "http://" + hostPort + "/a b",
        "",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        URLLoader loader;
        EXPECT_THROW(loader.load(URLRequest(url)), runtime::TextError);
        EXPECT_FALSE(loader.loading());
    }
    EXPECT_EQ(URLLoader::openCount(), 0u);
    test::waitUntil([] { return false; }, 50ms, &URLLoader::deliverFinished);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
