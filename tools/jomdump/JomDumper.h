#pragma once

#include "runtime/Dynamic.h"

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace jom::core {
class ComposedType;
class JomType;
} // namespace jom::core

namespace jom::io {
class JomIO;
class JomListBase;
class JomReader;
} // namespace jom::io

namespace jomdump {

// Prints a data file as text: its header, then the root value and everything it reaches, each record
// field by field with its name. A record or list block reached a second time is named, not repeated,
// so a file that refers back to itself still prints once. Errors of the reader propagate.
class JomDumper {
public:
    explicit JomDumper(std::ostream& out) : m_out(out) {}

    // The reader must have read its data.
    void dump(jom::io::JomReader& reader);

    // Floats keep a fraction (3.0) so that they read apart from integers (3).
    static std::string floatText(double value);
    static std::string quoted(const std::string& text);

private:
    void value(const runtime::Dynamic& value, int depth);
    void record(int address, const jom::core::ComposedType* type, int depth);
    void fields(int address, const jom::core::ComposedType* type, int depth);
    void list(int block, int depth);
    void listElements(jom::io::JomListBase& list, int depth);
    void element(int address, const jom::core::JomType* type, int depth);
    bool seenBefore(const jom::core::JomType* type, int address);
    void indent(int depth);

    std::ostream& m_out;
    std::shared_ptr<jom::io::JomIO> m_io;
    std::set<std::pair<const jom::core::JomType*, int>> m_seen;
};

} // namespace jomdump
