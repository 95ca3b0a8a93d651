#pragma once

#include <memory>

namespace platform::filters {

// The base of every filter a display object or BitmapData::applyFilter can take. Filters are shared:
// a display object's `filters` list copies the pointers, never the filters.
class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;
    virtual std::shared_ptr<BitmapFilter> clone() const = 0;
};

} // namespace platform::filters
