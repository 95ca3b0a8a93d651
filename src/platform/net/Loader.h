#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/net/URLRequest.h"

#include <string>

namespace platform::net {

// An image loader from an address. It never completes: no handler is ever called.
class Loader : public events::EventDispatcher {
public:
    void load(const URLRequest& request) {
        m_url = request.url;
        m_loading = true;
    }
    void close() { m_loading = false; }

    bool loading() const { return m_loading; }
    const std::string& url() const { return m_url; }

private:
    std::string m_url;
    bool m_loading = false;
};

} // namespace platform::net
