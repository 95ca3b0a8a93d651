#pragma once

#include "platform/events/ErrorEvent.h"

#include <exception>
#include <string>

namespace platform::events {

// An error that escaped a handler of the frame loop; preventing it stops the rethrow.
class UncaughtErrorEvent : public ErrorEvent {
public:
    static constexpr std::string_view UNCAUGHT_ERROR = "uncaughtError";

    // `text` is the error's text form (textOf).
    UncaughtErrorEvent(std::string_view type, bool bubbles, bool cancelable, std::exception_ptr error);

    const std::exception_ptr& error() const { return m_error; }

    // The text form of a thrown value: what() of a standard exception, "null" for no error.
    static std::string textOf(const std::exception_ptr& error);

private:
    std::exception_ptr m_error;
};

} // namespace platform::events
