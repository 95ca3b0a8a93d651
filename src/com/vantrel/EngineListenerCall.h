#pragma once

#include "runtime/Dynamic.h"

#include <array>
#include <bit>
#include <cstdint>

namespace com::vantrel {

// The arguments of a listener call made again and again (the value, then the list), kept between calls
// by Engine::dispatchKept: a list already in its slot is not copied again, which saves two reference count
// changes. While a call runs, one nested through the same arguments uses arguments of its own.
struct ListenerCall {
    // Marks the call busy for its scope.
    class Running {
    public:
        explicit Running(ListenerCall& call) : m_busy(call.busy) { m_busy = true; }
        ~Running() { m_busy = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        bool& m_busy;
    };

    // Puts the value in args[0] unless it is there already.
    void keepValue(const runtime::Dynamic& value) {
        if (&args[0] != &value) {
            numberKept = false;
            args[0] = value;
        }
    }
    // Puts the number in args[0] unless the same bits are there (so -0 and NaN are stored as they come).
    // A value copy saved per call (with the list slot's in dispatch, 9 % of BM_ActorsPass).
    void keepNumber(double value) {
        if (!numberKept || !args[0].isFloat() ||
            std::bit_cast<std::uint64_t>(number) != std::bit_cast<std::uint64_t>(value)) {
            args[0] = runtime::Dynamic(value);
            number = value;
            numberKept = true;
        }
    }
    // Puts the list in args[1] unless it is there already: the same array needs two pointers compared.
    void keepList(const runtime::Dynamic& list) {
        const runtime::Array* array = list.ifArray();
        if (!array || args[1].ifArray() != array) {
            args[1] = list;
        }
    }

    std::array<runtime::Dynamic, 2> args;
    bool busy = false;
    // The number last put in args[0] by keepNumber, while numberKept. keepValue clears it; the other
    // writers of args[0] store events, which keepNumber tells apart by their kind.
    bool numberKept = false;
    double number = 0;
};

} // namespace com::vantrel
