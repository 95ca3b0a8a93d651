/*
 * Opens pages, sends web requests for scripts and prepares text for them. visitURL and postToURL
 * build a request with makeURLRequest and pass it to startLoader, which hooks the handler, or
 * defaultURLHandler in its place, to the completion event. A TextError on the way ends as a trace
 * instead of reaching the script. simpleTweet does not load anything itself: it builds an address
 * and hands it to the browser.
 */
#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "platform/events/Event.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLNavigator.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLVariables.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <cstdio>

namespace com::vantrel::behavior {

using platform::net::URLLoader;
using platform::net::URLRequest;

namespace {

// What a completion handler gets: the event's type and its target loader's response text.
runtime::Dynamic completionEvent(const URLLoader& loader) {
    // Nested maps give the shape that defaultURLHandler reads back: target first, then data within
    // it.
    runtime::Dynamic target = runtime::Dynamic::newMap();
    target.set("data", loader.data());
    runtime::Dynamic event = runtime::Dynamic::newMap();
    event.set("type", "complete");
    event.set("target", target);
    return event;
}

// Sends the request, the handler hearing its completion in a later frame; none traces the response.
// The platform keeps the loader until its request ends.
std::shared_ptr<URLLoader> startLoader(const URLRequest& request, runtime::Dynamic handler) {
    if (!handler.isFunction()) {
        handler = runtime::Dynamic::newFunction([](runtime::Args args) {
            Script::defaultURLHandler(args.empty() ? runtime::Dynamic() : args[0]);
            return runtime::Dynamic();
        });
    }
    std::shared_ptr<URLLoader> loader = URLLoader::create(request);
    // The listener is stored in the loader, so a shared pointer in it would make the loader own
    // itself and never be freed.
    std::weak_ptr<URLLoader> weak = loader;
    loader->addEventListener(
        "complete", std::make_shared<platform::events::Listener>([weak, handler](platform::events::Event&) {
            // Locking also holds the loader until the handler returns.
            if (auto done = weak.lock()) {
                const runtime::Dynamic event = completionEvent(*done);
                handler.ifFunction()->call(runtime::Args(&event, 1));
            }
        }));
    return loader;
}

// The number of UTF-8 bytes its leading byte announces; 1 for a byte that leads nothing.
std::size_t stepOf(unsigned char lead) {
    // Covers ASCII and also stray continuation bytes (0x80 to 0xBF), which are then taken as codes
    // of their own.
    if (lead < 0xC0) {
        return 1;
    }
    if (lead < 0xE0) {
        return 2;
    }
    if (lead < 0xF0) {
        return 3;
    }
    return lead < 0xF8 ? 4 : 1;
}

} // namespace

void Script::openURLInBrowser(const std::string& url) {
    platform::net::URLNavigator::navigate(URLRequest(url));
}

URLRequest Script::makeURLRequest(const std::string& url, const char* method,
                                  const std::optional<std::string>& data) {
    URLRequest request(url);
    request.method = method;
    // An empty string still gives the request a set of variables; only an absent value leaves its
    // data alone.
    if (data) {
        request.data = std::make_shared<platform::net::URLVariables>(*data);
    }
    return request;
}

void Script::visitURL(const std::string& url, runtime::Dynamic handler) {
    try {
        startLoader(makeURLRequest(url, URLRequest::GET, std::nullopt), std::move(handler));
    } catch (const runtime::TextError&) {
        runtime::trace("Cannot open URL.");
    }
}

void Script::postToURL(const std::string& url, std::optional<std::string> data, runtime::Dynamic handler) {
    try {
        std::shared_ptr<URLLoader> loader =
            startLoader(makeURLRequest(url, URLRequest::POST, data), std::move(handler));
        // An answer later than half a second is not waited for.
        runLater(500, runtime::Dynamic::newFunction([loader](runtime::Args) {
                     // Runs whether or not the answer has come. The captured pointer keeps the
                     // loader alive until then.
                     loader->close();
                     return runtime::Dynamic();
                 }));
    } catch (const runtime::TextError&) {
        runtime::trace("Cannot open URL.");
    }
}

void Script::defaultURLHandler(const runtime::Dynamic& event) {
    runtime::trace("Visited URL: " + event.get("target").get("data").toString());
}

// Keeps ASCII and writes each other character as "~x" and its code in hexadecimal, at least four
// digits: U+00E9 becomes ~x00E9, U+1F600 becomes ~x1F600.
std::string Script::convertToPseudoUnicode(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = stepOf(lead);
        // A sequence cut off by the end of the text, or broken by a wrong byte below, returns the
        // whole input unchanged, dropping what was converted so far.
        if (i + length > text.size()) {
            return text;
        }
        // The mask strips the length bits from the leading byte. For the bytes C3 A9 the length is
        // 2, the mask 0x1F and the code 3; the loop then shifts it by 6 and adds 0x29, giving
        // 0xE9.
        unsigned code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return text;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < 128) {
            out += static_cast<char>(code);
        } else {
            // Four bytes carry at most 21 bits, or six digits, so the longest result takes 9
            // characters with its ending zero.
            char hex[16];
            std::snprintf(hex, sizeof hex, "~x%04X", code);
            out += hex;
        }
        i += length;
    }
    return out;
}

// The service's address (scheme and host) is the link "microblog" of the configuration.
void Script::simpleTweet(const std::string& message, const std::string& url) {
    std::optional<std::string> home = Config::link("microblog");
    if (!home || home->empty()) {
        runtime::trace("No address is configured for posting messages.");
        return;
    }
    // The path added below brings its own slash, so those at the end go first, however many there
    // are.
    while (!home->empty() && home->back() == '/') {
        home->pop_back();
    }
    platform::net::URLVariables query;
    query.set("status", message + " " + url);
    openURLInBrowser(*home + "/home?" + query.toString());
}

} // namespace com::vantrel::behavior
