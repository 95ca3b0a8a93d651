#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/net/URLRequest.h"

#include <memory>
#include <string>

namespace platform::net {

// A request that never completes: this build has no network code, so it behaves like a network that
// never answers. "complete" is never sent and `data` stays empty.
class URLLoader : public events::EventDispatcher {
public:
    URLLoader() = default;
    // Starts loading at once, as the engine expects, which here does nothing.
    explicit URLLoader(const URLRequest& request) { load(request); }

    void load(const URLRequest& request);
    void close();

    const std::string& data() const { return m_data; }
    bool loading() const { return m_loading; }
    // The last request given, for tests.
    const std::string& url() const { return m_url; }

private:
    std::string m_data;
    std::string m_url;
    bool m_loading = false;
};

} // namespace platform::net
