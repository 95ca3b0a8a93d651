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
class Function {
public:
    using Body = std::function<Dynamic(Args)>;

    explicit Function(Body body) : m_body(std::move(body)) {}
    static std::shared_ptr<Function> make(Body body) { return std::make_shared<Function>(std::move(body)); }

    // A function without a body returns null.
    Dynamic call(Args args) const { return m_body ? m_body(args) : Dynamic(); }

    // fn(a, b) builds the argument list on the stack.
    template <class... A>
    requires(std::is_constructible_v<Dynamic, A&&>&&...) Dynamic operator()(A&&... args) const {
        const std::array<Dynamic, sizeof...(A)> list{Dynamic(std::forward<A>(args))...};
        return call(Args(list.data(), list.size()));
    }

private:
    Body m_body;
};

} // namespace runtime
