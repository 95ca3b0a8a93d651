#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace platform::display {

// A result that is already there: loading is synchronous, but callers chain on it as if it were not.
template <typename T>
class Future {
public:
    Future() = default;
    static Future withValue(T value) {
        Future future;
        future.m_value = std::move(value);
        return future;
    }

    bool isComplete() const { return m_value.has_value(); }
    const T& value() const { return *m_value; }

    // Calls `next` with the value at once; `next` returns the next Future.
    template <typename F>
    auto then(F&& next) const -> decltype(next(std::declval<const T&>())) {
        using Next = decltype(next(std::declval<const T&>()));
        if (!m_value) {
            return Next{};
        }
        return next(*m_value);
    }

    // Calls `handler` with the value at once.
    const Future& onComplete(const std::function<void(const T&)>& handler) const {
        if (m_value && handler) {
            handler(*m_value);
        }
        return *this;
    }

private:
    std::optional<T> m_value;
};

} // namespace platform::display
