/*
 * Builds a JOM data file in a growing byte array, from dynamic values, maps and arrays. Space is
 * appended by allocate(), and writeValueAt, writeListAt and fillRecordAt call one another to store
 * nested data, passing on a depth that is checked against the reader's limit. Blocks refer to each
 * other by offset, so they stay valid when the array moves. Texts are collected in m_strings and
 * stored as indexes until finish() appends the string table, enters it in the header and closes
 * the store, so everything must be written before that call.
 */
#include "jomwrite/JomWriter.h"

#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomObject.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomListBase.h"
#include "jom/io/JomTypedefSet.h"
#include "jom/io/header/JomHeader.h"
#include "runtime/Error.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>

namespace jomwrite {

using jom::core::ComposedType;
using jom::core::JomType;
using jom::core::JomTypes;
using runtime::Dynamic;
using runtime::TextError;

namespace {

// Also the step between the two halves of a dynamic slot: type code at +0, value or block address
// at +4.
constexpr int intSize = 4;
constexpr int formatVersion = 1;

std::string kindText(const Dynamic& value) {
    return Dynamic::kindName(value.kind());
}

// Being noreturn, it lets a function such as toInt end in a refusal without a return value.
[[noreturn]] void refuse(const std::string& what) {
    throw TextError("jomwrite: " + what);
}

// The reader refuses deeper nesting, so the writer never makes it.
void checkDepth(int depth) {
    // A depth equal to the limit is still accepted.
    if (depth > jom::io::JomDynamicHelper::maxNesting)
        refuse("values nested deeper than " + std::to_string(jom::io::JomDynamicHelper::maxNesting) +
               " levels");
}

std::string fieldText(const std::string& field, const JomType* type) {
    return "field '" + field + "' of " + type->getName();
}

// Takes a float only if no information is lost: 3.0 gives 3, while 3.5 is refused. NaN fails the
// comparison with its own truncation, and infinity fails the range test, so the cast is reached
// only by values an int can hold.
int toInt(const Dynamic& value, const std::string& what) {
    if (value.isInt())
        return value.asInt();
    if (value.isFloat()) {
        double number = value.asFloat();
        if (std::trunc(number) == number && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    }
    refuse(what + " needs a whole number, not " + value.toString());
}

double toFloat(const Dynamic& value, const std::string& what) {
    if (!value.isNumber())
        refuse(what + " needs a number, not a value of kind " + kindText(value));
    return value.asFloat();
}

bool toBool(const Dynamic& value, const std::string& what) {
    if (!value.isBool())
        refuse(what + " needs true or false, not a value of kind " + kindText(value));
    return value.asBool();
}

const std::string& toText(const Dynamic& value, const std::string& what) {
    if (!value.isString())
        refuse(what + " needs a text, not a value of kind " + kindText(value));
    return *value.ifString();
}

// Parents first: a record stores its parent's fields before its own.
std::vector<const ComposedType*> lineage(const ComposedType* type) {
    // Inserting at the front turns the walk from child to parent round: for C derived from B
    // derived from A the result is A, B, C.
    std::vector<const ComposedType*> chain;
    for (const ComposedType* t = type; t; t = t->getParent())
        chain.insert(chain.begin(), t);
    return chain;
}

} // namespace

// self() uses shared_from_this, which works only when a shared_ptr already owns the writer, so the
// instance is handed out in one from the start.
std::shared_ptr<JomWriter> JomWriter::create(const jom::io::JomTypedefSet& schema) {
    return std::shared_ptr<JomWriter>(new JomWriter(schema));
}

JomWriter::JomWriter(const jom::io::JomTypedefSet& schema) : m_schema(schema) {
    // The schema's list of types can have empty places, which are skipped. If two types share a
    // name, emplace keeps the first.
    for (const JomType* type : schema.getTypes()) {
        if (type)
            m_typesByName.emplace(type->getName(), type);
    }
    // The first allocation, so the header lies at address 0. No later block can then have that
    // address, which leaves 0 free to mean "no list" in a list field.
    int header = allocate(jom::io::header::JomHeader::staticType()->getSize());
    writeInt(header, formatVersion);
    writeInt(header + intSize, schema.getHash());
}

JomWriter::~JomWriter() = default;

std::shared_ptr<jom::io::JomIO> JomWriter::self() {
    return shared_from_this();
}

// --- Byte store ---

void JomWriter::checkWrite(int address, int size) const {
    if (m_finished)
        refuse("the file is finished; nothing more can be written");
    // The sum is formed in 64 bits, so an address near the largest int cannot wrap round and pass
    // the test.
    if (address < 0 || static_cast<long long>(address) + size > static_cast<long long>(m_bytes.size()))
        refuse("write of " + std::to_string(size) + " bytes at offset " + std::to_string(address) +
               " outside the " + std::to_string(m_bytes.size()) + " bytes allocated");
}

// Stores the highest byte first, whatever the machine's own order: 0x01020304 becomes the bytes 01
// 02 03 04.
void JomWriter::putInt(int address, std::uint32_t value) {
    checkWrite(address, intSize);
    auto* p = m_bytes.data() + address;
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}

// The writer exposes no buffer, since it grows: every read comes here.
int JomWriter::readIntOutside(int address) {
    // Puts the bytes together in the order putInt stores them. A byte past the end counts as 0: if
    // only 12 34 are left, the result is 0x12340000.
    std::uint32_t value = 0;
    for (int k = 0; k < intSize; ++k) {
        auto position = static_cast<std::uint32_t>(address) + static_cast<std::uint32_t>(k);
        value = (value << 8) | (position < m_bytes.size() ? m_bytes[position] : 0u);
    }
    return static_cast<int>(value);
}

bool JomWriter::readBoolOutside(int address) {
    // A negative address becomes a very large unsigned one and so reads as false, like any other
    // outside the store.
    auto position = static_cast<std::uint32_t>(address);
    return position < m_bytes.size() && m_bytes[position] != 0;
}

const std::string& JomWriter::readString(int address) {
    // The slot holds an index into m_strings, not an address, so texts can be read back before the
    // string table exists.
    int index = readInt(address);
    if (index < 0 || index >= static_cast<int>(m_strings.size()))
        refuse("no string with index " + std::to_string(index));
    return m_strings[static_cast<std::size_t>(index)];
}

void JomWriter::writeInt(int address, int value) {
    putInt(address, static_cast<std::uint32_t>(value));
}

void JomWriter::writeBool(int address, bool value) {
    checkWrite(address, 1);
    m_bytes[static_cast<std::size_t>(address)] = value ? 1 : 0;
}

// The value is narrowed to 32 bits, so a double such as 0.1 does not read back exactly.
void JomWriter::writeFloat(int address, double value) {
    putInt(address, std::bit_cast<std::uint32_t>(static_cast<float>(value)));
}

void JomWriter::writeString(int address, const std::string& value) {
    writeInt(address, addString(value));
}

// Appends zeroed bytes and returns their offset. The zeros matter: number and boolean fields that
// are not given are never written and read as 0 or false. Growing can move the array, so keep
// offsets across this call, never pointers into m_bytes.
int JomWriter::allocate(int size) {
    if (m_finished)
        refuse("the file is finished; nothing more can be allocated");
    // Offsets are stored as 32-bit ints, so the whole store must stay within that range.
    if (size < 0 || static_cast<long long>(m_bytes.size()) + size > std::numeric_limits<int>::max())
        refuse("cannot allocate " + std::to_string(size) + " bytes after " + std::to_string(m_bytes.size()));
    int address = static_cast<int>(m_bytes.size());
    m_bytes.resize(m_bytes.size() + static_cast<std::size_t>(size), 0);
    return address;
}

void JomWriter::writeTypecode(int address, const JomType* type) {
    // A type the schema does not list has no code a reader could turn back into a type, so it is
    // refused here.
    if (!type || !m_schema.hasType(type))
        refuse("the type " + (type ? type->getName() : std::string("(none)")) + " has no code in the schema");
    writeInt(address, m_schema.getTypecode(type));
}

const JomType* JomWriter::readTypecode(int address) {
    int code = readInt(address);
    const JomType* type = m_schema.getType(code);
    if (!type)
        refuse("unknown type code " + std::to_string(code) + " at offset " + std::to_string(address));
    return type;
}

// Each distinct text is kept once. The current size is offered as the index of a new text: "a",
// "b", "a" give 0, 1, 0. The map and the vector must grow together, or the indexes already stored
// would name the wrong texts.
int JomWriter::addString(std::string_view text) {
    auto [found, added] = m_stringIndex.emplace(std::string(text), static_cast<int>(m_strings.size()));
    if (added)
        m_strings.emplace_back(text);
    return found->second;
}

// Returns null for an unknown name, so that each caller can word its own refusal.
const JomType* JomWriter::typeNamed(std::string_view name) const {
    auto found = m_typesByName.find(std::string(name));
    return found == m_typesByName.end() ? nullptr : found->second;
}

// --- Values ---

void JomWriter::writeValue(int address, const Dynamic& value) {
    writeValueAt(address, value, 0);
}

// Fills one dynamic slot at an address the caller has already allocated. Arrays, maps and records
// get a block of their own, and the slot takes the type code and the block's address.
void JomWriter::writeValueAt(int address, const Dynamic& value, int depth) {
    checkDepth(depth);
    switch (value.kind()) {
    case Dynamic::Kind::Array: {
        auto items = value.arrayPtr(); // kept alive while its elements are written
        // An untyped array becomes a list of dynamic values, so its elements may differ in kind,
        // as in [1, "a"].
        int block = writeListAt(JomTypes::DYNAMIC(), *items, depth);
        writeTypecode(address, JomTypes::LIST());
        writeInt(address + intSize, block);
        return;
    }
    case Dynamic::Kind::Map:
        writeMapValue(address, *value.mapPtr(), depth);
        return;
    case Dynamic::Kind::Object:
        writeObjectValue(address, value);
        return;
    case Dynamic::Kind::Function:
        refuse("a function cannot be stored in a data file");
    default:
        jom::io::JomDynamicHelper::writeDynamic(*this, address, value);
    }
}

// A map is a record ("$type"), a typed list ("$listOf") or a table of map elements.
void JomWriter::writeMapValue(int address, const runtime::Map& map, int depth) {
    // "$type" is looked at first and wins if a map has "$listOf" as well.
    if (const Dynamic* typeName = map.find("$type")) {
        auto* type = dynamic_cast<const ComposedType*>(typeNamed(toText(*typeName, "\"$type\"")));
        // The cast gives null both for an unknown name and for a type that is not a record, so
        // both end here.
        if (!type)
            refuse("no record type named '" + *typeName->ifString() + "'");
        int record = allocate(type->getSize());
        fillRecordAt(record, type, map, depth + 1);
        writeTypecode(address, type);
        writeInt(address + intSize, record);
        return;
    }
    int block = 0;
    if (const Dynamic* elementName = map.find("$listOf")) {
        const JomType* element = typeNamed(toText(*elementName, "\"$listOf\""));
        if (!element)
            refuse("no type named '" + *elementName->ifString() + "'");
        Dynamic items = map.get("items");
        if (!items.isArray())
            refuse("a \"$listOf\" value needs an array of \"items\"");
        block = writeListAt(element, *items.arrayPtr(), depth);
    } else {
        // A plain map is turned into an array of key and value pairs and stored like any list of
        // records: {"a": 1} becomes one element with key "a" and value 1. Each map costs two
        // levels of nesting, one for the element and one for its value, where an array costs one.
        runtime::Array elements;
        for (const auto& entry : map) {
            auto element = Dynamic::newMap();
            element.set("key", entry.key);
            element.set("value", entry.value);
            elements.push_back(element);
        }
        block = writeListAt(com::vantrel::io::jom::snippet::JomMapElement::staticType(), elements, depth);
    }
    // Typed lists and plain maps carry the same code as an array; the element type in the block
    // tells them apart.
    writeTypecode(address, JomTypes::LIST());
    writeInt(address + intSize, block);
}

// Stores a reference to a record or list that is already in this file, without copying it. Several
// slots can thus share one record, and a record can refer back to itself.
void JomWriter::writeObjectValue(int address, const Dynamic& value) {
    auto view = value.objectAs<jom::core::JomObject>();
    if (!view)
        refuse("only record and list views can be stored, not " + value.toString());
    // The view is stored as a bare offset, which would point at unrelated bytes if it came from
    // another store.
    if (view->getJom().get() != this)
        refuse("a view over another byte store cannot be stored in this file");
    // A list view is a JomObject too, but its slot must carry the general list code; the element
    // type stands in the block.
    if (dynamic_cast<jom::io::JomListBase*>(view.get()))
        writeTypecode(address, JomTypes::LIST());
    else
        writeTypecode(address, view->getJomType());
    writeInt(address + intSize, view->getAddress());
}

int JomWriter::writeList(const JomType* elementType, const runtime::Array& items) {
    return writeListAt(elementType, items, 0);
}

int JomWriter::writeIntList(std::span<const int> items) {
    runtime::Array values(items.begin(), items.end());
    return writeListAt(JomTypes::INTEGER(), values, 0);
}

// Writes a block of the count, the element type's code and then the elements back to back. Three
// integers take 8 + 3 * 4 = 20 bytes, with the second at block + 12. An empty array still gets a
// block, of 8 bytes.
int JomWriter::writeListAt(const JomType* elementType, const runtime::Array& items, int depth) {
    if (!elementType)
        refuse("a list needs an element type");
    // Dynamic elements carry their own type code, so each can refer to an inner list block.
    if (elementType == JomTypes::LIST())
        refuse("a list of lists is stored as a list of dynamic values");
    checkDepth(depth);
    int count = static_cast<int>(items.size());
    int stride = elementType->getSize();
    // Computed in 64 bits, so that a large count is refused below and does not overflow.
    long long bytes = 2LL * intSize + static_cast<long long>(count) * stride;
    if (bytes > std::numeric_limits<int>::max())
        refuse("a list of " + std::to_string(count) + " elements is too large");
    // The whole block is reserved before any element is written. Elements that need blocks of
    // their own then allocate behind it, and the list stays contiguous.
    int block = allocate(static_cast<int>(bytes));
    writeInt(block, count);
    writeTypecode(block + intSize, elementType);
    const std::string what = "an element of a list of " + elementType->getName();
    for (int k = 0; k < count; ++k)
        writeElement(block + 2 * intSize + k * stride, elementType, items[static_cast<std::size_t>(k)],
                     depth + 1, what);
    return block;
}

// Writes into a place that already exists, for list elements and for the plain fields of a record
// alike. The text in `what` only names the place in a refusal.
void JomWriter::writeElement(int address, const JomType* type, const Dynamic& item, int depth,
                             const std::string& what) {
    if (type == JomTypes::BOOLEAN())
        writeBool(address, toBool(item, what));
    else if (type == JomTypes::INTEGER())
        writeInt(address, toInt(item, what));
    else if (type == JomTypes::FLOAT())
        writeFloat(address, toFloat(item, what));
    else if (type == JomTypes::STRING())
        writeString(address, toText(item, what));
    else if (type == JomTypes::DYNAMIC())
        writeValueAt(address, item, depth);
    else if (auto* record = dynamic_cast<const ComposedType*>(type)) {
        // A record element lies inside the list block itself, so it is filled in place and can
        // only come from a map, not from a view of a record elsewhere.
        if (!item.isMap())
            refuse(what + " needs a map of fields, not a value of kind " + kindText(item));
        fillRecordAt(address, record, *item.mapPtr(), depth);
    } else
        refuse("no way to store " + what);
}

// Nothing in the file refers to the new record yet; the caller has to store the returned address
// or a view of it.
int JomWriter::writeRecord(const ComposedType* type, const runtime::Map& fields) {
    int address = allocate(type->getSize());
    fillRecordAt(address, type, fields, 0);
    return address;
}

// For a record whose space is already allocated. Number and boolean fields that are missing or
// null keep the bytes they had, while other fields are written anew.
void JomWriter::fillRecord(int address, const ComposedType* type, const runtime::Map& fields) {
    fillRecordAt(address, type, fields, 0);
}

void JomWriter::fillRecordAt(int address, const ComposedType* type, const runtime::Map& fields, int depth) {
    checkDepth(depth);
    const auto chain = lineage(type);
    // All names are checked before the first field is written, so a misspelt one is refused and
    // not silently dropped. "$type" may be there because writeMapValue passes on the map it was
    // given.
    for (const auto& entry : fields) {
        if (entry.key == "$type")
            continue;
        bool known = false;
        for (const ComposedType* t : chain) {
            for (const auto& field : t->getFields())
                known = known || field->getName() == entry.key;
        }
        if (!known)
            refuse(type->getName() + " has no field '" + entry.key + "'");
    }
    // Shared by the calls for every type in the chain, so that at most one view is created for the
    // record, and none if it has no list fields.
    std::shared_ptr<jom::core::JomObject> view;
    for (const ComposedType* t : chain)
        fillFields(address, type, t, view, fields, depth);
}

// Writes the fields that one type of the chain declares itself. `record` is the type of the whole
// record and `address` its start, from which inherited and own offsets both count.
void JomWriter::fillFields(int address, const ComposedType* record, const ComposedType* type,
                           std::shared_ptr<jom::core::JomObject>& view, const runtime::Map& fields,
                           int depth) {
    for (const auto& field : type->getFields()) {
        const JomType* kind = field->getType();
        const std::string& name = field->getName();
        const Dynamic* given = fields.find(name);
        // A missing field and one given as null are treated alike from here on.
        Dynamic value = given ? *given : Dynamic();
        int at = address + field->getAddress();
        const std::string what = fieldText(name, type);
        if (kind == JomTypes::DYNAMIC()) {
            // Written even when the value is null, so the slot always gets a proper dynamic null.
            writeValueAt(at, value, depth + 1);
        } else if (kind == JomTypes::LIST()) {
            // The record's view knows each list field's element type; the type descriptors do not.
            if (!view)
                view = record->createInstance(self());
            jom::io::JomListBase* list = view->listNamed(name);
            if (!list)
                refuse(what + " has no list view");
            if (value.isNull()) {
                // Null leaves the field without a block, while an empty array gets a block with a
                // count of 0; the two stay distinct in the file.
                writeInt(at, 0);
            } else {
                if (!value.isArray())
                    refuse(what + " needs an array, not a value of kind " + kindText(value));
                // The element type comes from the list view, so a wrong element is refused here.
                // The block is appended elsewhere and the field receives only its address.
                writeInt(at, writeListAt(list->type, *value.arrayPtr(), depth + 1));
            }
        } else if (auto* embedded = dynamic_cast<const ComposedType*>(kind)) {
            if (!value.isNull() && !value.isMap())
                refuse(what + " needs a map of fields, not a value of kind " + kindText(value));
            // A missing embedded record is still filled, from an empty map, so that its own
            // string, dynamic and list fields get their defaults.
            fillRecordAt(at, embedded, value.isMap() ? *value.mapPtr() : runtime::Map(), depth + 1);
        } else if (!value.isNull()) {
            // The depth is not raised, as these plain values hold nothing nested.
            writeElement(at, kind, value, depth, what);
        } else if (kind == JomTypes::STRING()) {
            // A slot left at zero would mean string index 0, whichever text was added first, so an
            // unset string field must store an index of its own.
            writeString(at, "");
        }
    }
}

// --- Output ---

std::vector<std::uint8_t> JomWriter::finish() {
    // Writing the table adds no texts, so the count stays right throughout the loop.
    int count = static_cast<int>(m_strings.size());
    // Holds the count and then one address for each text: two texts take 12 bytes, with their
    // addresses at +4 and +8.
    int table = allocate(intSize * (count + 1));
    writeInt(table, count);
    for (int i = 0; i < count; ++i) {
        const std::string& text = m_strings[static_cast<std::size_t>(i)];
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - intSize))
            refuse("a string of " + std::to_string(text.size()) + " bytes is too long");
        // An entry is the length in bytes followed by the text without a terminator, so a text may
        // contain zero bytes.
        int entry = allocate(intSize + static_cast<int>(text.size()));
        writeInt(entry, static_cast<int>(text.size()));
        std::copy(text.begin(), text.end(), m_bytes.begin() + entry + intSize);
        writeInt(table + intSize * (i + 1), entry);
    }
    // The header's fourth int, at offset 12, tells the reader where the string table is. It has to
    // be set before m_finished, after which checkWrite refuses every write.
    writeInt(3 * intSize, table);
    // A second finish() fails in its first allocate, so the table cannot be appended twice. Reads
    // still work.
    m_finished = true;
    return m_bytes;
}

void JomWriter::finishToFile(const std::string& path) {
    // Finished before the file is opened, so a refusal leaves an existing file as it was; opening
    // it with trunc would already have emptied it.
    std::vector<std::uint8_t> bytes = finish();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        refuse("cannot write the file " + path);
}

} // namespace jomwrite
