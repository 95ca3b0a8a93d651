/*
 * Makes jom files for tests in two ways: through the writer, from Dynamic values built with the
 * map, array and record helpers, or by hand as raw 32-bit words that putWord can patch afterwards.
 * Either way the result is Bytes, which openFile hands to a fresh reader. newWriter and openFile
 * take the same schema, Typedefs::get(), so a type code means the same on both sides.
 */
#pragma once

#include "com/vantrel/io/jom/Typedefs.h"
#include "jom/io/JomReader.h"
#include "jomwrite/JomWriter.h"
#include "runtime/Bytes.h"
#include "runtime/Dynamic.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jomtest {

using Bytes = std::vector<std::uint8_t>;

inline std::shared_ptr<jomwrite::JomWriter> newWriter() {
    return jomwrite::JomWriter::create(com::vantrel::io::jom::Typedefs::get());
}

inline std::shared_ptr<jom::io::JomReader> openFile(Bytes bytes, bool initStringList = true) {
    // The false leaves type descriptions stored in the file unread, so the types come from the
    // schema.
    auto reader =
        std::make_shared<jom::io::JomReader>(com::vantrel::io::jom::Typedefs::get(), false, initStringList);
    reader->readData(std::make_shared<runtime::Bytes>(std::move(bytes)));
    return reader;
}

// Big-endian 32-bit words, for hand-made bytes.
inline Bytes words(std::initializer_list<std::uint32_t> values) {
    Bytes out;
    for (std::uint32_t value : values) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return out;
}

// Overwrites four bytes in place, high byte first: 0x01020304 at 8 puts 01 at 8 and 04 at 11. An
// offset past the end throws from at() and does not grow the file.
inline void putWord(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes.at(at + static_cast<std::size_t>(k)) = static_cast<std::uint8_t>(value >> (24 - 8 * k));
}

// A map value from key and value pairs, in order.
inline runtime::Dynamic map(std::initializer_list<std::pair<const char*, runtime::Dynamic>> entries) {
    auto result = runtime::Dynamic::newMap();
    for (const auto& [key, value] : entries)
        result.set(key, value);
    return result;
}

inline runtime::Dynamic array(std::initializer_list<runtime::Dynamic> items) {
    return runtime::Dynamic::newArray(items);
}

// A record value for the writer: {"$type": type, fields...}.
inline runtime::Dynamic record(const char* type,
                               std::initializer_list<std::pair<const char*, runtime::Dynamic>> fields) {
    auto result = map(fields);
    result.set("$type", type);
    return result;
}

// A file whose root is the value.
inline Bytes fileWithRoot(const runtime::Dynamic& root) {
    auto writer = newWriter();
    writer->setRoot(root);
    return writer->finish();
}

inline constexpr std::uint32_t engineHash = 0x86c42c6au;

} // namespace jomtest
