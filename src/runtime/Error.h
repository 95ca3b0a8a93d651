#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace runtime {

// A thrown text. Listener dispatch traces it and goes on; every other error propagates.
class TextError : public std::runtime_error {
public:
    explicit TextError(const std::string& text) : std::runtime_error(text) {}
    std::string text() const { return what(); }
};

// A read or write outside a buffer: a data fault, never a text error.
class OutOfBounds : public std::runtime_error {
public:
    explicit OutOfBounds(const std::string& message) : std::runtime_error(message) {}
};

// A fault found in a data file, its text led by the file's name. The two kinds keep the rule above: one
// that was a text error still is one.
class FileTextError : public TextError {
public:
    using TextError::TextError;
};
class FileFault : public OutOfBounds {
public:
    using OutOfBounds::OutOfBounds;
};

// Runs a read of `file`; a fault it throws comes out naming the file, once: a fault of another file
// read inside it (a record that loads a resource) keeps that file's name.
template <typename F>
decltype(auto) readingFile(std::string_view file, F&& read) {
    try {
        return read();
    } catch (const FileTextError&) {
        throw;
    } catch (const FileFault&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const TextError& error) {
        throw FileTextError(std::string(file) + ": " + error.what());
    } catch (const std::exception& error) {
        throw FileFault(std::string(file) + ": " + error.what());
    }
}

} // namespace runtime
