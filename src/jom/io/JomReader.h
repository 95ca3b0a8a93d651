#pragma once

#include "jom/io/JomIO.h"
#include "runtime/Dynamic.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace runtime {
class Bytes;
} // namespace runtime

namespace jom::core {
class ComposedType;
namespace reflect {
class SubstituteType;
} // namespace reflect
} // namespace jom::core

namespace jom::io {

class JomTypedefSet;
namespace header {
class JomHeader;
} // namespace header

// One JOM file held whole in memory, checked against a schema and read in place. Reads outside the
// buffer give zeros; counts, indices, type codes and pointers read from the file are checked, so broken
// bytes end in a text error, never in a read outside the buffer, an endless loop or a cut file read as
// zeros. Every write is refused.
//
// Make it with std::make_shared: the views it hands out keep it alive.
class JomReader final : public JomIO, public std::enable_shared_from_this<JomReader> {
public:
    // The schema must outlive the reader. initStringList decodes every string in readData, else each
    // string is decoded on its first read.
    JomReader(const JomTypedefSet& typedefSet, bool readStoredTypeInformation, bool initStringList);
    ~JomReader() override;
    JomReader(const JomReader&) = delete;
    JomReader& operator=(const JomReader&) = delete;

    // Takes the file and checks its header: "Can't read jom. Wrong version." or "Can't read jom. Wrong
    // typedef info.". No bytes at all (a missing asset) read as an empty file.
    void readData(std::shared_ptr<runtime::Bytes> bytes);
    // The root value: a new view for a record or list root, the value itself otherwise, null for a null list.
    runtime::Dynamic getRoot();

    const std::string& readString(int address) override;
    void writeInt(int address, int value) override;
    void writeBool(int address, bool value) override;
    void writeFloat(int address, double value) override;
    void writeString(int address, const std::string& value) override;
    int getLength() const override { return static_cast<int>(m_length); }
    bool isReader() const override { return true; }
    bool isWriter() const override { return false; }
    int allocate(int size) override;
    void writeTypecode(int address, const core::JomType* type) override;
    const core::JomType* readTypecode(int address) override;

    // Type code to type; an entry may be empty.
    const std::vector<const core::JomType*>& getTypeTable() const { return m_typeTable; }
    const JomTypedefSet& getTypedefSet() const { return m_typedefSet; }
    const std::shared_ptr<runtime::Bytes>& getData() const { return m_data; }
    int getStringCount() const { return static_cast<int>(m_stringTable.size()); }
    // The string at an index of the string table (not an address); refused outside the table.
    const std::string& getString(int index);

    // Pre-checks: no message when the file would pass, else the last failing check's message. Both leave
    // the reader without data.
    std::optional<std::string> canRead(std::shared_ptr<runtime::Bytes> bytes);
    std::optional<std::string> canReadFile(const std::string& path);

    // Moves a built-in record type's own field offsets to those the file's stored type table gives it.
    void reconfigureComposition(core::ComposedType& type) const;

    // A byte store pointer to this reader for new views: owning when the reader is shared, else plain.
    std::shared_ptr<JomIO> self();

protected:
    bool readBoolOutside(int address) override;
    int readIntOutside(int address) override;

private:
    void setData(std::shared_ptr<runtime::Bytes> bytes);
    void clearTables();
    void prepareStringTable();
    const std::string& decodeString(int index);
    void buildTypeTableFromSchema();
    void buildTypeTableFromFile();
    int checkedCount(int address, int elementSize, const char* what);

    std::shared_ptr<runtime::Bytes> m_data;
    std::uint32_t m_length = 0;
    std::vector<std::string> m_stringTable;
    std::vector<bool> m_decoded;
    std::vector<const core::JomType*> m_typeTable;
    // The types of a stored type table, by name; absent unless one was read.
    std::unique_ptr<std::unordered_map<std::string, const core::JomType*>> m_subTypeMap;
    std::vector<std::unique_ptr<core::reflect::SubstituteType>> m_substituteTypes;
    bool m_initStringList;
    int m_stringTableAddress = 0;
    bool m_readStoredTypeInformation;
    const JomTypedefSet& m_typedefSet;
    std::unique_ptr<header::JomHeader> m_header;
};

} // namespace jom::io
