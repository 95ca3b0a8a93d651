#pragma once

#include "runtime/Dynamic.h"

#include <array>

namespace com::vantrel {

// The arguments of a listener call made again and again (the value, then the list), kept between calls
// by Engine::dispatchKept: a value or list already in its slot is not copied again, which saves two
// reference count changes for each. While a call runs, one nested through the same arguments uses
// arguments of its own.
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

    std::array<runtime::Dynamic, 2> args;
    bool busy = false;
};

} // namespace com::vantrel
