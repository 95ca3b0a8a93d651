/*
 * Turns a captured exception into an event that holds both the exception and its message.
 */
#include "platform/events/UncaughtErrorEvent.h"

#include <stdexcept>

namespace platform::events {

// The base is initialised before m_error, so textOf reads the pointer before it is moved from.
UncaughtErrorEvent::UncaughtErrorEvent(std::string_view type, bool bubbles, bool cancelable,
                                       std::exception_ptr error)
    : ErrorEvent(type, bubbles, cancelable, textOf(error)), m_error(std::move(error)) {}

std::string UncaughtErrorEvent::textOf(const std::exception_ptr& error) {
    if (!error) {
        return "null";
    }
    // An exception_ptr cannot be inspected directly; rethrowing lets the handlers pick by type.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& text) {
        return text;
    } catch (const char* text) {
        return text ? text : "null";
    } catch (...) {
        return "unknown error";
    }
}

} // namespace platform::events
