#pragma once

#include "com/vantrel/utils/detail/LazyMap.h"

#include <string>

namespace com::vantrel::utils {

// A map with text keys whose loader builds a missing value on first request (the data registry's
// resources by name).
template <class V>
class LazyStringMap : public detail::LazyMap<std::string, V> {
public:
    using detail::LazyMap<std::string, V>::LazyMap;
};

} // namespace com::vantrel::utils
