/*
 * Checks how a reader uses type descriptions stored in the file itself. describedFile writes such
 * a file piece by piece through the writer; describedReader reads it with stored types asked for,
 * while openFile reads it without, as the contrast. The tests follow the type table that results,
 * the moving of a composed type's fields to the stored addresses, and the refusal of counts and
 * pointers that lead past the end. Their expected sizes, addresses and table positions come from
 * describedFile, so a change there must be carried into them.
 */
#include "JomTestSupport.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/core/reflect/SubstituteField.h"
#include "jom/core/reflect/SubstituteType.h"
#include "jom/io/header/JomFieldInfo.h"
#include "jom/io/header/JomTypeInfo.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

namespace {

using namespace jomtest;
using jom::core::ComposedType;
using jom::core::JomTypes;
using jom::core::reflect::SubstituteField;
using jom::core::reflect::SubstituteType;
using jom::io::header::JomFieldInfo;
using jom::io::header::JomTypeInfo;

// A file describing four types: Foo (parent Bar, fields a at 4 and b at 0), the built-in "integer" at
// code 1 (so that the root integer still reads), Bar (parent "integer", no fields) and Orphan (an unknown
// parent and a field of an unknown type). The root is the integer 7.
Bytes describedFile() {
    auto writer = newWriter();
    // Writes a count followed by the field records, and returns the offset for a type's
    // fieldsPointer. For Foo's two fields it allocates 4 + 2 * 12 = 28 bytes, with the records at
    // 4 and 16 from the start. The literal 12 must stay equal to the size of JomFieldInfo, which
    // the allocation asks for.
    auto fieldArray = [&](std::initializer_list<runtime::Dynamic> fields) {
        int at =
            writer->allocate(4 + JomFieldInfo::staticType()->getSize() * static_cast<int>(fields.size()));
        writer->writeInt(at, static_cast<int>(fields.size()));
        int k = 0;
        for (const auto& field : fields)
            writer->fillRecord(at + 4 + 12 * k++, JomFieldInfo::JOM_FIELD_INFO, *field.mapPtr());
        return at;
    };
    int fooFields = fieldArray({map({{"name", "a"}, {"type", "integer"}, {"fieldAddress", 4}}),
                                map({{"name", "b"}, {"type", "Bar"}, {"fieldAddress", 0}})});
    int orphanFields = fieldArray({map({{"name", "lost"}, {"type", "Unknown"}, {"fieldAddress", 0}})});
    auto info = [&](const char* name, const char* parent, int fields, int size) {
        return writer->writeRecord(
            JomTypeInfo::JOM_TYPE_INFO,
            *map({{"name", name}, {"parent", parent}, {"fieldsPointer", fields}, {"size", size}}).mapPtr());
    };
    // The position here is the type code. Foo comes before Bar, its parent, so the reader has to
    // resolve a name that appears later in the table. The 99 is deliberately not the size of an
    // integer, to show that the built-in type wins.
    int types[] = {info("Foo", "Bar", fooFields, 8), info("integer", "", 0, 99), info("Bar", "integer", 0, 4),
                   info("Orphan", "Nobody", orphanFields, 4)};
    // A count and four record offsets, 20 bytes in total.
    int table = writer->allocate(4 + 4 * 4);
    writer->writeInt(table, 4);
    for (int i = 0; i < 4; ++i)
        writer->writeInt(table + 4 + 4 * i, types[i]);
    // Byte 8 of the header holds the offset of the type table; without this word the descriptions
    // would be in the file but unreachable.
    writer->writeInt(8, table);
    writer->setRoot(7);
    return writer->finish();
}

std::shared_ptr<jom::io::JomReader> describedReader() {
    // The true asks for the stored types, where openFile passes false.
    auto reader = std::make_shared<jom::io::JomReader>(com::vantrel::io::jom::Typedefs::get(), true, false);
    reader->readData(std::make_shared<runtime::Bytes>(describedFile()));
    return reader;
}

TEST(StoredTypeInformation, IgnoredUnlessAsked) {
    Bytes bytes = describedFile();
    // The offset lies far past the end, so following it would be refused; a normal read shows that
    // it was not followed. The 55 entries come from the schema, not from the four stored types.
    putWord(bytes, 8, 0x7FFFFFF0); // garbage
    auto reader = openFile(bytes);
    EXPECT_EQ(reader->getRoot(), runtime::Dynamic(7));
    EXPECT_EQ(reader->getTypeTable().size(), 55u);
}

TEST(StoredTypeInformation, BuildsTheTypeTableFromTheFile) {
    auto reader = describedReader();
    const auto& table = reader->getTypeTable();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[1], JomTypes::INTEGER()); // the built-in type, whatever size is stored
    auto* foo = dynamic_cast<const SubstituteType*>(table[0]);
    auto* bar = dynamic_cast<const SubstituteType*>(table[2]);
    auto* orphan = dynamic_cast<const SubstituteType*>(table[3]);
    ASSERT_TRUE(foo && bar && orphan);
    EXPECT_EQ(foo->getName(), "Foo");
    EXPECT_EQ(foo->getSize(), 8);
    // Compared by pointer: a parent or field type resolves to the same object that stands in the
    // table.
    EXPECT_EQ(foo->getParent(), bar);
    ASSERT_EQ(foo->getFields().size(), 2u);
    // Fields keep the order of the file, not of their addresses: a at 4 comes before b at 0.
    EXPECT_EQ(foo->getFields()[0]->getType(), JomTypes::INTEGER());
    EXPECT_EQ(foo->getFields()[0]->getAddress(), 4);
    EXPECT_EQ(foo->getFields()[1]->getType(), bar);
    EXPECT_EQ(foo->getFields()[0]->toString(), "JomField [name=a, typeName=integer, address=4]");
    EXPECT_EQ(bar->getParent(), nullptr); // a basic type is no parent
    EXPECT_TRUE(bar->getFields().empty());
    EXPECT_EQ(orphan->getParent(), nullptr);
    // A field whose type name is unknown is kept, with a null type, so code that walks stored
    // fields must expect null.
    EXPECT_EQ(orphan->getFields()[0]->getType(), nullptr);
    EXPECT_EQ(reader->getRoot(), runtime::Dynamic(7));
    // A type known only from its description has no view class, so it cannot make an instance even
    // with a reader at hand.
    EXPECT_THROW(foo->createInstance(reader), runtime::TextError);
}

TEST(StoredTypeInformation, ReconfigureCompositionMovesOnlyDescribedFields) {
    auto reader = describedReader();
    ComposedType foo("Foo");
    auto* a = foo.createField("a", JomTypes::INTEGER());
    // The file gives b the type Bar, yet it is moved all the same: the stored address is applied
    // without the types having to agree.
    auto* b = foo.createField("b", JomTypes::INTEGER());
    auto* c = foo.createField("c", JomTypes::INTEGER());
    ComposedType other("Other");
    auto* x = other.createField("x", JomTypes::INTEGER());
    // An address that packing would not give the first field and that the file does not contain,
    // so a wrongly applied change would show.
    x->setAddress(3);
    reader->reconfigureComposition(foo);
    reader->reconfigureComposition(other);
    // a and b swap places: packing put them at 0 and 4, the file has them at 4 and 0.
    EXPECT_EQ(a->getAddress(), 4);
    EXPECT_EQ(b->getAddress(), 0);
    EXPECT_EQ(c->getAddress(), 8); // the file does not describe it
    EXPECT_EQ(x->getAddress(), 3);
    // A reader that read no stored types changes nothing.
    a->setAddress(0);
    openFile(describedFile())->reconfigureComposition(foo);
    EXPECT_EQ(a->getAddress(), 0);
}

TEST(StoredTypeInformation, CountsAndPointersBeyondTheFileAreRefused) {
    const Bytes good = describedFile();
    // Reads a big-endian word, the counterpart of putWord, to find the offsets to be patched by
    // following the file's own pointers.
    auto word = [&](int at) {
        return static_cast<int>(good[at] << 24 | good[at + 1] << 16 | good[at + 2] << 8 | good[at + 3]);
    };
    const int end = static_cast<int>(good.size());
    const int table = word(8);
    // The first entry after the count, which is Foo's record.
    const int foo = word(table + 4);
    struct Case {
        const char* name;
        int at;
        int value;
        std::string message;
    } cases[] = {
        {"a type count past the end", table, 0x10000000,
         "jom: type table at offset " + std::to_string(table)},
        {"the table past the end", 8, end, "jom: type table at offset " + std::to_string(end)},
        {"a type past the end", table + 4, end + 8, "jom: stored type at offset " + std::to_string(end + 8)},
        {"a field array past the end", foo + 8, end, "jom: field array at offset " + std::to_string(end)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one patch does not hide the next.
        Bytes bytes = good;
        putWord(bytes, static_cast<std::size_t>(c.at), static_cast<std::uint32_t>(c.value));
        auto reader =
            std::make_shared<jom::io::JomReader>(com::vantrel::io::jom::Typedefs::get(), true, false);
        try {
            reader->readData(std::make_shared<runtime::Bytes>(bytes));
            FAIL() << "read";
        } catch (const runtime::TextError& error) {
            // rfind from position 0 tests for a prefix, which leaves the rest of the message free
            // to change.
            EXPECT_EQ(error.text().rfind(c.message, 0), 0u) << error.text();
        }
    }
}

} // namespace
