/*
 * Walks the data of a JOM file from its root and writes it out as indented text. After a header
 * line, value() prints a dynamic value by the kind it holds, while element() prints a stored slot
 * by its declared type; the two call each other through record(), fields() and list() until
 * everything reached is printed. A caller writes the indentation and the label, and the callee
 * finishes that line. The set m_seen, filled as records and list blocks are met, ends the walk
 * where the data refers back to itself.
 */
#include "jomdump/JomDumper.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomListBase.h"
#include "jom/io/JomReader.h"
#include "jom/io/JomTypedefSet.h"
#include "jom/io/header/JomHeader.h"

#include <charconv>
#include <cstdio>

namespace jomdump {

using jom::core::ComposedType;
using jom::core::JomType;
using jom::core::JomTypes;
using jom::io::JomDynamicHelper;

namespace {

// The cast to unsigned makes a negative value print as its 32 bits: -1 gives 0xffffffff.
std::string hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
    return text;
}

std::string typeName(const JomType* type) {
    return type ? type->getName() : "(no type)";
}

} // namespace

// Narrowing to float first makes to_chars give the shortest text that reads back as the same
// float: a stored 0.1 prints as 0.1, not as the long decimal of its double value.
std::string JomDumper::floatText(double value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, static_cast<float>(value));
    std::string out(text, result.ptr);
    // The letters cover exponents, "inf" and "nan", which must not get a fraction: 3 becomes 3.0,
    // but 1e+20 stays as it is.
    if (out.find_first_of(".eEni") == std::string::npos)
        out += ".0";
    return out;
}

std::string JomDumper::quoted(const std::string& text) {
    std::string out = "\"";
    // The bytes are taken as unsigned so that those from 0x80 up, as in UTF-8 text, are not
    // negative and caught by the control character test; they pass through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void JomDumper::dump(jom::io::JomReader& reader) {
    m_io = reader.self();
    // Addresses mean something only within one file, so those of an earlier dump must not count as
    // seen.
    m_seen.clear();
    jom::io::header::JomHeader header(m_io);
    m_out << "JOM version " << header.getVersion() << ", schema hash " << hex(header.getTypeTableHash());
    if (header.getTypeTablePointer() != 0)
        m_out << ", type table at " << header.getTypeTablePointer();
    m_out << ", " << reader.getStringCount() << " strings at " << header.getStringTablePointer() << "\n";
    m_out << "root: ";
    value(JomDynamicHelper::readDynamic(m_io, jom::io::header::JomHeader::root->getAddress()), 0);
}

void JomDumper::indent(int depth) {
    for (int i = 0; i < depth; ++i)
        m_out << "  ";
}

// Looks up and records the pair in one step. The callers ask before they print the contents, so a
// record that contains a reference to itself is already known when the walk comes back to it. The
// type is part of the key, since different types can be met at the same address.
bool JomDumper::seenBefore(const JomType* type, int address) {
    if (m_seen.emplace(type, address).second)
        return false;
    m_out << typeName(type) << " @" << address << " (shown above)\n";
    return true;
}

// Prints the rest of the current line and any lines under it.
void JomDumper::value(const runtime::Dynamic& value, int depth) {
    // A dynamic value carries no address of its own here, so 0 is passed in its place.
    JomDynamicHelper::checkNesting(depth, 0);
    switch (value.kind()) {
    case runtime::Dynamic::Kind::Null:
        m_out << "null\n";
        return;
    case runtime::Dynamic::Kind::Bool:
        m_out << (value.asBool() ? "true" : "false") << "\n";
        return;
    case runtime::Dynamic::Kind::Int:
        m_out << value.asInt() << "\n";
        return;
    case runtime::Dynamic::Kind::Float:
        m_out << floatText(value.asFloat()) << "\n";
        return;
    case runtime::Dynamic::Kind::String:
        m_out << quoted(*value.ifString()) << "\n";
        return;
    default:
        break;
    }
    // Tested before the record case because a list view is a JomObject too. Only the address is
    // passed on, so list() treats it like a list reached through a field.
    if (auto list = value.objectAs<jom::io::JomListBase>()) {
        this->list(list->getAddress(), depth);
        return;
    }
    auto view = value.objectAs<jom::core::JomObject>();
    // An object that is no view, or whose type has no fields to walk, is printed by its own text.
    auto* type = view ? dynamic_cast<const ComposedType*>(view->getJomType()) : nullptr;
    if (!type) {
        m_out << value.toString() << "\n";
        return;
    }
    if (!seenBefore(type, view->getAddress()))
        record(view->getAddress(), type, depth);
}

void JomDumper::record(int address, const ComposedType* type, int depth) {
    m_out << type->getName() << " @" << address << " {\n";
    fields(address, type, depth + 1);
    indent(depth);
    m_out << "}\n";
}

// Parent fields come first, as they are stored. The address and the depth stay the same in the
// recursion, because field offsets count from the start of the whole record and inherited fields
// are printed at the same level.
void JomDumper::fields(int address, const ComposedType* type, int depth) {
    JomDynamicHelper::checkNesting(depth, address);
    if (type->getParent())
        fields(address, type->getParent(), depth);
    for (const auto& field : type->getFields()) {
        indent(depth);
        m_out << field->getName() << ": ";
        element(address + field->getAddress(), field->getType(), depth);
    }
}

// A list slot holds the address of a block elsewhere, whereas an embedded record lies in the slot
// itself. The embedded one therefore goes straight to record() without asking seenBefore: it is
// reached as a part of its owner.
void JomDumper::element(int address, const JomType* type, int depth) {
    if (type == JomTypes::BOOLEAN())
        m_out << (m_io->readBool(address) ? "true" : "false") << "\n";
    else if (type == JomTypes::INTEGER())
        m_out << m_io->readInt(address) << "\n";
    else if (type == JomTypes::FLOAT())
        m_out << floatText(m_io->readFloat(address)) << "\n";
    else if (type == JomTypes::STRING())
        m_out << quoted(m_io->readString(address)) << "\n";
    else if (type == JomTypes::LIST())
        list(m_io->readInt(address), depth);
    else if (type == JomTypes::DYNAMIC())
        value(JomDynamicHelper::readDynamic(m_io, address), depth);
    else if (auto* embedded = dynamic_cast<const ComposedType*>(type))
        record(address, embedded, depth);
    else
        m_out << "(" << typeName(type) << ")\n";
}

void JomDumper::list(int block, int depth) {
    JomDynamicHelper::checkNesting(depth, block);
    // Address 0 stands for a list field without a block; a block with a count of 0 is printed
    // further down with its address and element type.
    if (block == 0) {
        m_out << "empty list\n";
        return;
    }
    // The view starts without an element type; its length, type and element layout are used only
    // after setAddress.
    jom::io::JomListBase list(m_io, nullptr);
    list.setAddress(block); // checks the block's count against the file
    if (seenBefore(JomTypes::LIST(), block))
        return;
    m_out << "list @" << block << " of " << list.length() << " " << typeName(list.type);
    if (list.length() == 0) {
        m_out << " []\n";
        return;
    }
    m_out << " [\n";
    listElements(list, depth + 1);
    indent(depth);
    m_out << "]\n";
}

void JomDumper::listElements(jom::io::JomListBase& list, int depth) {
    // Elements lie back to back: with a size of 4, element 2 starts 8 bytes after elementAddress.
    for (int k = 0; k < list.length(); ++k) {
        indent(depth);
        m_out << k << ": ";
        element(list.elementAddress + k * list.elementSize, list.type, depth);
    }
}

} // namespace jomdump
