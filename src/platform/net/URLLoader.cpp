#include "platform/net/URLLoader.h"

namespace platform::net {

void URLLoader::load(const URLRequest& request) {
    m_url = request.url;
    m_loading = true;
}

void URLLoader::close() {
    m_loading = false;
}

} // namespace platform::net
