#pragma once

#include "platform/net/URLVariables.h"

#include <memory>
#include <string>

namespace platform::net {

// An address with its method and form data, as URLLoader sends it or URLNavigator opens it.
class URLRequest {
public:
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";

    explicit URLRequest(std::string url = {}) : url(std::move(url)) {}

    std::string url;
    std::string method = GET;
    std::shared_ptr<URLVariables> data;
};

} // namespace platform::net
