#pragma once

#include "com/vantrel/utils/detail/LazyMap.h"

namespace com::vantrel::utils {

// A map with integer keys whose loader builds a missing value on first request (the data registry's
// resources and behaviour definitions by ID).
template <class V>
class LazyIntMap : public detail::LazyMap<int, V> {
public:
    using detail::LazyMap<int, V>::LazyMap;
};

} // namespace com::vantrel::utils
