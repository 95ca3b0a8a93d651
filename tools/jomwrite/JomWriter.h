#pragma once

#include "jom/io/JomIO.h"
#include "runtime/Dynamic.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jom::core {
class ComposedType;
class JomObject;
} // namespace jom::core
namespace jom::io {
class JomTypedefSet;
} // namespace jom::io

namespace jomwrite {

// Writes one data file against a schema: the header first, then every record and list block in the order
// they are made, then the string table with the strings in the order they were first written. The same
// calls always give the same bytes.
//
// Record views work over it as over a reader, with their setters, list creators and allocateNew:
//     auto writer = JomWriter::create(Typedefs::get());
//     auto point = writer->newRecord<JomPoint>();
//     point->setX(1.5);
//     writer->setRoot(point);
//     auto bytes = writer->finish();
// Or generically from values, by the schema's field names (see writeRecord).
class JomWriter final : public jom::io::JomIO, public std::enable_shared_from_this<JomWriter> {
public:
    // The schema must outlive the writer.
    static std::shared_ptr<JomWriter> create(const jom::io::JomTypedefSet& schema);
    ~JomWriter() override;

    // --- Byte store ---
    const std::string& readString(int address) override;
    void writeInt(int address, int value) override;
    void writeBool(int address, bool value) override;
    // Stored as an IEEE single: the value is rounded to float precision.
    void writeFloat(int address, double value) override;
    void writeString(int address, const std::string& value) override;
    int getLength() const override { return static_cast<int>(m_bytes.size()); }
    bool isReader() const override { return false; }
    bool isWriter() const override { return true; }
    int allocate(int size) override;
    // Refuses a type the schema does not number.
    void writeTypecode(int address, const jom::core::JomType* type) override;
    const jom::core::JomType* readTypecode(int address) override;

    // --- Strings ---
    // The string's index; a string written twice keeps its first index.
    int addString(std::string_view text);

    // --- Records and lists through views ---
    // A new record of the view's type, the view moved onto it.
    template <class View>
    std::shared_ptr<View> newRecord() {
        auto view = std::make_shared<View>(self());
        view->allocateNew();
        return view;
    }
    std::shared_ptr<jom::io::JomIO> self();

    // --- Values ---
    // Writes an 8-byte dynamic value: null (a list pointer of 0), bool, int, float, string; an array as a
    // list of dynamic values; a map as a list of map elements, its values written the same way; a record
    // view or a list view made over this writer by its address. Two reserved map forms write records and
    // typed lists: {"$type": "JomCircle", <fields>} and {"$listOf": "integer", "items": [...]}.
    void writeValue(int address, const runtime::Dynamic& value);
    void setRoot(const runtime::Dynamic& value) { writeValue(rootAddress, value); }

    // A new record of the type with its fields taken by name from the map; parent fields included.
    // Missing fields stay zero, false, "" or empty; unknown names and values of the wrong kind are refused.
    // List fields take arrays (of maps for records), embedded records take maps, dynamic fields any value.
    int writeRecord(const jom::core::ComposedType* type, const runtime::Map& fields);
    // Fills a record already reserved at the address.
    void fillRecord(int address, const jom::core::ComposedType* type, const runtime::Map& fields);
    // A new list block of the element type; returns its address.
    int writeList(const jom::core::JomType* elementType, const runtime::Array& items);
    int writeIntList(std::span<const int> items);

    // The schema's type of that name: a basic type ("integer") or a record type ("JomPoint"); null if none.
    const jom::core::JomType* typeNamed(std::string_view name) const;

    // --- Output ---
    // Appends the string table and gives the file; the writer takes no further writes.
    std::vector<std::uint8_t> finish();
    // finish(), written to a file; a file that cannot be written is a text error.
    void finishToFile(const std::string& path);

    static constexpr int rootAddress = 16;

protected:
    bool readBoolOutside(int address) override;
    int readIntOutside(int address) override;

private:
    explicit JomWriter(const jom::io::JomTypedefSet& schema);

    void checkWrite(int address, int size) const;
    void putInt(int address, std::uint32_t value);
    void writeValueAt(int address, const runtime::Dynamic& value, int depth);
    void writeMapValue(int address, const runtime::Map& map, int depth);
    void writeObjectValue(int address, const runtime::Dynamic& value);
    int writeListAt(const jom::core::JomType* elementType, const runtime::Array& items, int depth);
    void writeElement(int address, const jom::core::JomType* type, const runtime::Dynamic& item, int depth,
                      const std::string& what);
    void fillRecordAt(int address, const jom::core::ComposedType* type, const runtime::Map& fields,
                      int depth);
    void fillFields(int address, const jom::core::ComposedType* record, const jom::core::ComposedType* type,
                    std::shared_ptr<jom::core::JomObject>& view, const runtime::Map& fields, int depth);

    const jom::io::JomTypedefSet& m_schema;
    std::vector<std::uint8_t> m_bytes;
    // A deque keeps every string where it is, so readString can hand out references.
    std::deque<std::string> m_strings;
    std::unordered_map<std::string, int> m_stringIndex;
    std::unordered_map<std::string, const jom::core::JomType*> m_typesByName;
    bool m_finished = false;
};

} // namespace jomwrite
