#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace com::vantrel::utils {

// Takes from a non-empty pile of lists given back for their room the first with room for `needed`
// entries (as `roomOf` tells), else the last one given back: lists of different lengths taking turns then
// stop growing once each pile holds lists long enough.
template <class T, class RoomOf>
T takeSpareList(std::vector<T>& spare, std::size_t needed, RoomOf roomOf) {
    const auto roomy =
        std::find_if(spare.begin(), spare.end(), [&](const T& each) { return roomOf(each) >= needed; });
    if (roomy != spare.end() && roomy != spare.end() - 1) {
        std::swap(*roomy, spare.back());
    }
    T taken = std::move(spare.back());
    spare.pop_back();
    return taken;
}

} // namespace com::vantrel::utils
