#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace runtime {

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

// A pile of spares run dry: half as many again as were ever made (at least one) are counted into `made`,
// and the pile gets room for all of them, so more in use at once than ever before takes from it next time
// rather than allocate in a step. Returns how many to make now.
template <class T>
std::size_t refillCount(std::vector<T>& spare, std::size_t& made) {
    const std::size_t more = std::max<std::size_t>(1, made / 2);
    made += more;
    spare.reserve(made);
    return more;
}

// A pile grown ahead to at least `count` spares that `fits` accepts, the missing ones from `make`: they are
// counted into `made`, and the pile has room for every one made, so giving them back allocates nothing.
template <class T, class Fits, class Make>
void growSpares(std::vector<T>& spare, std::size_t& made, std::size_t count, Fits fits, Make make) {
    auto waiting = static_cast<std::size_t>(std::count_if(spare.begin(), spare.end(), fits));
    if (waiting >= count) {
        return;
    }
    made += count - waiting;
    spare.reserve(spare.size() + made);
    for (; waiting < count; ++waiting) {
        spare.push_back(make());
    }
}

} // namespace runtime
