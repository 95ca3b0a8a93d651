#pragma once

#include "runtime/Dynamic.h"

#include <array>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace runtime {

// A callable value taking a list of values. Held by shared_ptr and compared by identity, so a listener
// added to a list can be found and removed again.
//
// A function from make() outlives its own calls: when its last reference goes while it runs (a listener
// that takes itself out of the only list holding it), it is freed as that call returns. Callers therefore
// need no reference of their own around a call, which would cost two atomic count changes each time.
// Functions are called on the main thread only; the running count is not atomic.
class Function {
public:
    using Body = std::function<Dynamic(Args)>;

    explicit Function(Body body) : m_body(std::move(body)) {}
    // A copy is a new function with the same body, not running and not owned by make().
    Function(const Function& other) : m_body(other.m_body) {}
    Function& operator=(const Function& other) {
        m_body = other.m_body;
        return *this;
    }
    ~Function() = default;

    static std::shared_ptr<Function> make(Body body) {
        auto* function = new Function(std::move(body));
        function->m_outlivesCalls = true;
        return std::shared_ptr<Function>(function, &Function::release);
    }

    // A function without a body returns null.
    Dynamic call(Args args) const {
        if (!m_body) {
            return Dynamic();
        }
        const Running running(*this);
        return m_body(args);
    }

    // fn(a, b) builds the argument list on the stack.
    template <class... A>
    requires(std::is_constructible_v<Dynamic, A&&>&&...) Dynamic operator()(A&&... args) const {
        const std::array<Dynamic, sizeof...(A)> list{Dynamic(std::forward<A>(args))...};
        return call(Args(list.data(), list.size()));
    }

    // True for a function from make(): a call keeps it alive by itself. Any other must be held by whoever
    // calls it while the call may drop its last reference.
    bool outlivesCalls() const noexcept { return m_outlivesCalls; }

private:
    // Counts the calls in progress; the last one to return frees a function released meanwhile.
    class Running {
    public:
        explicit Running(const Function& function) noexcept : m_function(function) { ++function.m_running; }
        ~Running() {
            if (--m_function.m_running == 0 && m_function.m_released) {
                destroy(&m_function);
            }
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        const Function& m_function;
    };

    // The deleter of make()'s references: parks a running function until its calls return.
    static void release(Function* function) {
        if (function->m_running > 0) {
            function->m_released = true;
        } else {
            destroy(function);
        }
    }
    // Out of line: inlined into a caller holding a plain Function, gcc takes the delete for one of a
    // non-heap object and warns.
    static void destroy(const Function* function);

    Body m_body;
    mutable int m_running = 0;
    bool m_released = false;
    bool m_outlivesCalls = false;
};

} // namespace runtime
