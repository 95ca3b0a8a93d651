#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/net/URLRequest.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::net {

namespace detail {
struct Transfer;
}

// Sends a GET or POST request and reports its end through its listeners. Requests travel in the
// background without blocking the frame loop; the frame loop calls deliverFinished once a frame, and only
// there do listeners hear of them: "complete" with `data` holding the response body, or "ioError"
// (an events::ErrorEvent) when the request failed or the server answered with an error status.
// A loader made with create is kept alive by the platform until its request ends; a loader owned
// otherwise cancels its request when destroyed.
class URLLoader : public events::EventDispatcher, public std::enable_shared_from_this<URLLoader> {
public:
    static constexpr std::string_view IO_ERROR = "ioError";
    // Responses beyond this are cut off and reported as failed.
    static constexpr std::size_t maxResponseBytes = 16u << 20;

    URLLoader() = default;
    ~URLLoader() override;

    // A new loader, its request already sent.
    static std::shared_ptr<URLLoader> create(const URLRequest& request);

    // Sends the request, cancelling one still running. Only http and https addresses that pass
    // URLNavigator::isAllowed are sent: anything else throws a runtime::TextError and sends nothing.
    // POST sends the request's variables form-encoded as the body (empty without them); GET appends
    // them to the address. Never dispatches an event itself.
    void load(const URLRequest& request);
    // Cancels a request still running: none of its events is sent.
    void close();

    const std::string& data() const { return m_data; }
    bool loading() const { return m_transfer != nullptr; }
    // The HTTP status of the last answer, 0 when none came.
    long status() const { return m_status; }
    // The last request's address, as sent.
    const std::string& url() const { return m_url; }

    // Moves every running request on and sends the events of those that ended, in the order they were
    // started. A listener may start or close loaders meanwhile.
    static void deliverFinished();
    // Requests started and not yet delivered or closed.
    static std::size_t openCount();

private:
    friend struct detail::Transfer;

    std::string m_data;
    std::string m_url;
    long m_status = 0;
    detail::Transfer* m_transfer = nullptr;
};

} // namespace platform::net
