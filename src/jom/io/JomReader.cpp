/*
 * Loads one JOM file and answers reads against it. readData installs the bytes, checks the version
 * and the typedef hash, then fills the string table before the type table, because rebuilding
 * types from the file reads their names as strings. After that, getRoot and the views decode
 * values on demand. canRead looks at the header only and drops whatever data was loaded, so a
 * reader needs readData again afterwards.
 */
#include "jom/io/JomReader.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/core/reflect/SubstituteField.h"
#include "jom/core/reflect/SubstituteType.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomTypedefSet.h"
#include "jom/io/header/JomFieldInfo.h"
#include "jom/io/header/JomHeader.h"
#include "jom/io/header/JomTypeInfo.h"
#include "runtime/Bytes.h"
#include "runtime/Error.h"

namespace jom::io {

using header::JomHeader;

namespace {

constexpr int formatVersion = 1;
constexpr int intSize = 4;
// The root is a dynamic value, with its type code at 16 and its payload at 20.
constexpr int rootAddress = 16;

std::string offsetText(int address) {
    return " at offset " + std::to_string(address);
}

} // namespace

JomReader::JomReader(const JomTypedefSet& typedefSet, bool readStoredTypeInformation, bool initStringList)
    : m_initStringList(initStringList), m_readStoredTypeInformation(readStoredTypeInformation),
      m_typedefSet(typedefSet) {
    // The reader owns its header view, so the view must not own the reader back.
    m_header = std::make_unique<JomHeader>(std::shared_ptr<JomIO>(std::shared_ptr<void>(), this));
    // The header record starts at the first byte, so the view can stay at 0 and read whichever
    // buffer setData installs.
    m_header->setAddress(0);
}

JomReader::~JomReader() = default;

// Views share ownership of a reader that is held by a shared_ptr. Otherwise the pointer returned
// owns nothing, and the reader must outlive every view made from it.
std::shared_ptr<JomIO> JomReader::self() {
    if (auto owner = weak_from_this().lock())
        return owner;
    return std::shared_ptr<JomIO>(std::shared_ptr<void>(), this);
}

// Bytes, length and exposed buffer have to change together, or the inline reads in JomIO would go
// on using the old buffer.
void JomReader::setData(std::shared_ptr<runtime::Bytes> bytes) {
    m_data = std::move(bytes);
    m_length = m_data ? static_cast<std::uint32_t>(m_data->length()) : 0;
    exposeBytes(m_data ? m_data->data() : nullptr, m_length);
}

// --- Reading the file ---

// Types rebuilt from a stored type table are kept for the reader's life: list views may still name them.
void JomReader::clearTables() {
    m_stringTable.clear();
    m_decoded.clear();
    m_typeTable.clear();
    m_subTypeMap.reset();
}

void JomReader::readData(std::shared_ptr<runtime::Bytes> bytes) {
    setData(bytes ? std::move(bytes) : std::make_shared<runtime::Bytes>(std::vector<std::uint8_t>{}));
    // The old tables go before the checks: if one of them throws, strings and type codes of the
    // previous file are refused, not resolved against the new bytes.
    clearTables();
    if (m_header->getVersion() != formatVersion)
        throw runtime::TextError("Can't read jom. Wrong version.");
    // The hash must match even when the type table is going to be rebuilt from the file.
    if (m_header->getTypeTableHash() != m_typedefSet.getHash())
        throw runtime::TextError("Can't read jom. Wrong typedef info.");
    prepareStringTable();
    if (m_readStoredTypeInformation)
        buildTypeTableFromFile();
    else
        buildTypeTableFromSchema();
}

runtime::Dynamic JomReader::getRoot() {
    return JomDynamicHelper::readDynamic(self(), rootAddress);
}

// Limits a count by the bytes that follow it, before anything is allocated or looped over. In a
// 100-byte file, a count at offset 80 leaves 100 - 84 = 16 bytes, so 4 entries of 4 bytes pass and
// 5 throw.
int JomReader::checkedCount(int address, int elementSize, const char* what) {
    int count = readInt(address);
    long long room = static_cast<long long>(m_length) - (static_cast<long long>(address) + intSize);
    if (count < 0 || (count > 0 && (address < 0 || room < static_cast<long long>(count) * elementSize)))
        throw runtime::TextError("jom: " + std::string(what) + offsetText(address) + " holds " +
                                 std::to_string(count) + " entries, past the end of the data (" +
                                 std::to_string(m_length) + " bytes)");
    return count;
}

void JomReader::prepareStringTable() {
    m_stringTableAddress = m_header->getStringTablePointer();
    checkPointer(m_stringTableAddress, "string table");
    int count = checkedCount(m_stringTableAddress, intSize, "string table");
    // getString returns references into this vector, so its size must stay fixed until the next
    // load.
    m_stringTable.assign(static_cast<std::size_t>(count), std::string());
    m_decoded.assign(static_cast<std::size_t>(count), false);
    // Decoding everything now makes a broken string fail the load and not its first use.
    if (m_initStringList) {
        for (int i = 0; i < count; ++i)
            decodeString(i);
    }
}

// Decodes a string on first request and caches it. The table is a count followed by one pointer
// per string, each leading to a 4-byte length and then the text; the pointer for index 2 is 12
// bytes into the table. The index must already be in range.
const std::string& JomReader::decodeString(int index) {
    auto slot = static_cast<std::size_t>(index);
    if (!m_decoded[slot]) {
        int entry = readInt(m_stringTableAddress + intSize * (index + 1));
        int length = readInt(entry);
        // The byte buffer refuses a range outside it with its out-of-bounds error.
        m_stringTable[slot] = m_data->getString(entry + intSize, length);
        // Set last, so a decode that throws is tried again next time and doesn't leave an empty
        // string in the cache.
        m_decoded[slot] = true;
    }
    return m_stringTable[slot];
}

// Places each type at its own type code, so readTypecode can index directly; this relies on every
// code being below types.size().
void JomReader::buildTypeTableFromSchema() {
    const auto& types = m_typedefSet.getTypes();
    m_typeTable.assign(types.size(), nullptr);
    // A type listed twice holds only its later code; the earlier entry stays empty.
    for (const core::JomType* type : types)
        m_typeTable[static_cast<std::size_t>(m_typedefSet.getTypecode(type))] = type;
}

// Works in two passes, first creating an entry for each stored type and then linking by name,
// since a type may name a parent or field type that comes later in the table.
void JomReader::buildTypeTableFromFile() {
    using core::reflect::SubstituteField;
    using core::reflect::SubstituteType;
    using header::JomFieldInfo;
    using header::JomTypeInfo;

    int table = m_header->getTypeTablePointer();
    checkPointer(table, "type table");
    int count = checkedCount(table, intSize, "type table");
    m_typeTable.assign(static_cast<std::size_t>(count), nullptr);
    m_subTypeMap = std::make_unique<std::unordered_map<std::string, const core::JomType*>>();
    // Basic types must resolve to the built-in constants, because JomDynamicHelper recognises them
    // by pointer; a substitute of the same name would match none of its tests.
    std::unordered_map<std::string, const core::JomType*> basic;
    for (const core::JomType* type :
         {core::JomTypes::BOOLEAN(), core::JomTypes::INTEGER(), core::JomTypes::FLOAT(),
          core::JomTypes::STRING(), core::JomTypes::DYNAMIC(), core::JomTypes::LIST()})
        basic[type->getName()] = type;

    std::shared_ptr<JomIO> io = self();
    // One view of each kind is moved from record to record, so name, parent and size are copied
    // out before the types are built.
    JomTypeInfo info(io);
    JomFieldInfo fieldInfo(io);
    for (int i = 0; i < count; ++i) {
        int typeInfo = readInt(table + intSize * (i + 1));
        checkPointer(typeInfo, "stored type");
        info.setAddress(typeInfo);
        std::string name = info.getName();
        std::string parent = info.getParent();
        int size = info.getSize();
        int fieldsPointer = info.getFieldsPointer();
        std::vector<std::unique_ptr<SubstituteField>> fields;
        // A pointer of 0 means no field array, and the type is built without fields.
        if (fieldsPointer != 0) {
            checkPointer(fieldsPointer, "field array");
            int fieldCount =
                checkedCount(fieldsPointer, JomFieldInfo::JOM_FIELD_INFO->getSize(), "field array");
            for (int j = 0; j < fieldCount; ++j) {
                // Field records lie inline after the count, whereas the type table holds pointers.
                // With a record size of 12, field 2 would start 4 + 24 = 28 bytes in.
                fieldInfo.setAddress(fieldsPointer + intSize + JomFieldInfo::JOM_FIELD_INFO->getSize() * j);
                fields.push_back(std::make_unique<SubstituteField>(fieldInfo.getName(), fieldInfo.getType(),
                                                                   fieldInfo.getFieldAddress()));
            }
        }
        const core::JomType* entry = nullptr;
        // For a basic name, the parent, fields and size just read go unused.
        if (auto found = basic.find(name); found != basic.end()) {
            entry = found->second;
        } else {
            // Each type is held by unique_ptr, so the plain pointers in m_typeTable and
            // m_subTypeMap survive growth of this vector.
            m_substituteTypes.push_back(
                std::make_unique<SubstituteType>(name, parent, std::move(fields), size));
            entry = m_substituteTypes.back().get();
        }
        // If a name occurs twice, both codes keep their table entry but the name map holds the
        // later one.
        m_typeTable[static_cast<std::size_t>(i)] = entry;
        (*m_subTypeMap)[name] = entry;
    }
    // Made in index order, so linking them in this order links the table in index order.
    for (const auto& substitute : m_substituteTypes)
        substitute->mapTypes(*m_subTypeMap);
}

// --- Reads ---

// The exposed buffer answers the reads inside it. A read that leaves it keeps the bytes inside and takes 0
// for the others.
int JomReader::readIntOutside(int address) {
    // In a 10-byte file, a read at 8 takes bytes 8 and 9 as the high half and 0 as the low half.
    // Positions are unsigned and wrap, so a read at -2 picks up bytes 0 and 1 as its low half.
    std::uint32_t value = 0;
    for (int k = 0; k < intSize; ++k) {
        auto position = static_cast<std::uint32_t>(address) + static_cast<std::uint32_t>(k);
        std::uint32_t byte = position < m_length ? m_data->data()[position] : 0;
        value = (value << 8) | byte;
    }
    return static_cast<int>(value);
}

bool JomReader::readBoolOutside(int) {
    // A boolean is a single byte, so a read that gets here has no part inside the data to keep.
    return false;
}

const std::string& JomReader::readString(int address) {
    return getString(readInt(address));
}

const std::string& JomReader::getString(int index) {
    // Once the tables are cleared every index fails this test, so decodeString never runs without
    // data.
    if (index < 0 || index >= static_cast<int>(m_stringTable.size()))
        throw runtime::TextError("jom: string index " + std::to_string(index) + " outside the " +
                                 std::to_string(m_stringTable.size()) + " strings of the file");
    return decodeString(index);
}

// Can return null for a code whose entry was left empty, so callers test the result.
const core::JomType* JomReader::readTypecode(int address) {
    int code = readInt(address);
    if (code < 0 || code >= static_cast<int>(m_typeTable.size()))
        throw runtime::TextError("jom: unknown type code " + std::to_string(code) + offsetText(address));
    return m_typeTable[static_cast<std::size_t>(code)];
}

// --- The writing side, refused ---

void JomReader::writeInt(int, int) {
    throw runtime::TextError("Can't write on an JOM reader");
}
void JomReader::writeBool(int, bool) {
    throw runtime::TextError("Can't write on an JOM reader");
}
void JomReader::writeFloat(int, double) {
    throw runtime::TextError("Can't write on an JOM reader");
}
void JomReader::writeString(int, const std::string&) {
    throw runtime::TextError("Can't write on an JOM reader");
}
void JomReader::writeTypecode(int, const core::JomType*) {
    throw runtime::TextError("Can't write on an JOM reader");
}
int JomReader::allocate(int) {
    throw runtime::TextError("Can't allocate on an JOM reader");
}

// --- Pre-checks ---

std::optional<std::string> JomReader::canRead(std::shared_ptr<runtime::Bytes> bytes) {
    if (!bytes)
        return "Missing header";
    // Later tests overwrite earlier messages, so the last failure is the one reported: a file with
    // both a wrong version and a wrong hash gives the typetable message.
    std::optional<std::string> message;
    if (bytes->length() < JomHeader::JOM_HEADER->getSize())
        message = "Missing header";
    setData(std::move(bytes));
    int version = m_header->getVersion();
    if (version != formatVersion)
        message = "Mismatched version -- " + std::to_string(version);
    if (m_header->getTypeTableHash() != m_typedefSet.getHash())
        message = "Mismatched typetable";
    if (m_readStoredTypeInformation && m_header->getTypeTablePointer() == 0)
        message = "Missing required type information";
    // The bytes may be no more than a header, so they must not stay behind as if a file were
    // loaded.
    setData(nullptr);
    // Without data the reader is unprepared: no string can be decoded from a buffer it no longer has.
    clearTables();
    return message;
}

std::optional<std::string> JomReader::canReadFile(const std::string& path) {
    // A prefix of header size is enough because canRead follows none of the pointers in it.
    auto prefix = runtime::File::readPrefix(path, JomHeader::JOM_HEADER->getSize());
    if (!prefix)
        return "Can't open " + path;
    return canRead(std::move(prefix));
}

// Gives the fields of a built-in type the offsets the file stores under the same names. It changes
// the type object passed in, so all users of that type are affected, and it sets field addresses
// only, not the size. When the table came from the schema there is no name map and nothing
// changes.
void JomReader::reconfigureComposition(core::ComposedType& type) const {
    if (!m_subTypeMap)
        return;
    auto found = m_subTypeMap->find(type.getName());
    if (found == m_subTypeMap->end())
        return;
    // The map holds the basic constants as well, so the entry found may not be a record type.
    auto* stored = dynamic_cast<const core::ComposedType*>(found->second);
    if (!stored)
        return;
    // A field the stored type lacks keeps its built-in offset.
    for (const auto& field : type.getFields()) {
        for (const auto& storedField : stored->getFields()) {
            if (storedField->getName() == field->getName()) {
                field->setAddress(storedField->getAddress());
                break;
            }
        }
    }
}

} // namespace jom::io
