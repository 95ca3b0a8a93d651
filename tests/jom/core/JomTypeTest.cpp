/*
 * Pins down how jom types are laid out in bytes and how a schema numbers them. The first tests
 * build ComposedType objects field by field and check the resulting addresses and sizes, down to
 * the basic types' own sizes. The later ones check a JomTypedefSet, where a type's position in the
 * list is its code, and the type table a reader makes from such a set.
 */
#include "JomTestSupport.h"
#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomTypedefSet.h"
#include "jom/io/header/JomFieldInfo.h"
#include "jom/io/header/JomHeader.h"
#include "jom/io/header/JomTypeInfo.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

namespace {

using namespace jom::core;
using jom::io::JomTypedefSet;
namespace header = jom::io::header;

// Gives the text of the refusal, or "(created)" when nothing is thrown, so that a type which
// unexpectedly makes a view fails the comparison with a readable value. Exceptions other than
// TextError pass through to the test.
std::string creationError(const JomType& type) {
    try {
        type.createInstance(nullptr);
    } catch (const runtime::TextError& error) {
        return error.text();
    }
    return "(created)";
}

TEST(ComposedTypeTest, FieldsArePackedInCreationOrder) {
    ComposedType type("Packed");
    EXPECT_EQ(type.getSize(), 0);
    JomField* count = type.createField("count", JomTypes::INTEGER());
    JomField* flag = type.createField("flag", JomTypes::BOOLEAN());
    JomField* after = type.createField("after", JomTypes::FLOAT());
    EXPECT_EQ(count->getAddress(), 0);
    EXPECT_EQ(flag->getAddress(), 4);
    // The boolean at 4 takes one byte, so the float starts at 5 and the total is 5 + 4 = 9.
    EXPECT_EQ(after->getAddress(), 5); // no alignment
    EXPECT_EQ(type.getSize(), 9);
    ASSERT_EQ(type.getFields().size(), 3u);
    EXPECT_EQ(type.getFields()[1].get(), flag);
}

TEST(ComposedTypeTest, OwnFieldsFollowTheParentsBytes) {
    ComposedType parent("Parent");
    for (const char* name : {"a", "b", "c", "d"})
        parent.createField(name, JomTypes::INTEGER());
    ComposedType child("Child");
    // Inherited before the first own field is created, so that the child's addresses start after
    // the parent's four integers, at 4 * 4 = 16. The string's 4 bytes then bring the size to 20.
    child.inherit(&parent);
    JomField* own = child.createField("own", JomTypes::STRING());
    EXPECT_EQ(own->getAddress(), 16);
    EXPECT_EQ(child.getSize(), 20);
    EXPECT_EQ(child.getParent(), &parent);
    // Own fields only: the parent's four are reached through getParent().
    EXPECT_EQ(child.getFields().size(), 1u);
}

TEST(ComposedTypeTest, AnEmbeddedRecordTakesItsTypesSize) {
    // Sets the point type up before JOM_POINT is read, so the test does not depend on another one
    // having done it.
    com::vantrel::io::jom::shape::JomPoint::initializeType();
    ComposedType type("Holder");
    type.createField("point", com::vantrel::io::jom::shape::JomPoint::JOM_POINT);
    JomField* next = type.createField("next", JomTypes::DYNAMIC());
    // The point lies inside the holder with its full 8 bytes, not behind a 4-byte pointer; the
    // dynamic adds 8 more, which makes 16.
    EXPECT_EQ(next->getAddress(), 8);
    EXPECT_EQ(type.getSize(), 16);
}

TEST(ComposedTypeTest, TypesWithoutAViewClassCannotMakeViews) {
    ComposedType bare("Bare");
    EXPECT_EQ(creationError(bare), "Can't create an instance of type Bare");
    EXPECT_EQ(creationError(*JomTypes::DYNAMIC()), "Can't create an instance of type dynamic");
    EXPECT_EQ(creationError(*JomTypes::LIST()), "Can't create an instance of type list");
    EXPECT_EQ(JomTypes::INTEGER()->toString(), "JomType [name=integer]");
}

TEST(JomTypesTest, BasicTypesHaveTheirNamesAndSizes) {
    struct Case {
        const JomType* type;
        const char* name;
        int size;
    } cases[] = {{JomTypes::BOOLEAN(), "boolean", 1}, {JomTypes::INTEGER(), "integer", 4},
                 {JomTypes::FLOAT(), "float", 4},     {JomTypes::STRING(), "string", 4},
                 {JomTypes::LIST(), "list", 4},       {JomTypes::DYNAMIC(), "dynamic", 8}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type->getName(), c.name);
        EXPECT_EQ(c.type->getSize(), c.size);
    }
}

TEST(JomTypedefSetTest, TheBaseSetNumbersTheNineBasicTypes) {
    JomTypedefSet set;
    ASSERT_EQ(set.getTypes().size(), 9u);
    EXPECT_EQ(set.getType(0), JomTypes::BOOLEAN());
    EXPECT_EQ(set.getType(5), JomTypes::DYNAMIC());
    EXPECT_EQ(set.getType(6), header::JomHeader::JOM_HEADER);
    EXPECT_EQ(set.getType(7), header::JomTypeInfo::JOM_TYPE_INFO);
    EXPECT_EQ(set.getType(8), header::JomFieldInfo::JOM_FIELD_INFO);
    // The codes run from 0 to 8, and a code on either side of that range gives null rather than an
    // error.
    EXPECT_EQ(set.getType(9), nullptr);
    EXPECT_EQ(set.getType(-1), nullptr);
    ComposedType foreign("Foreign");
    // An unknown type gets 0, which is also the code of boolean, so the result alone does not tell
    // the two apart.
    EXPECT_EQ(set.getTypecode(&foreign), 0);
    EXPECT_EQ(set.getTypecode(header::JomFieldInfo::JOM_FIELD_INFO), 8);
    EXPECT_EQ(set.getHash(), 0);
    EXPECT_EQ(header::JomHeader::JOM_HEADER->getSize(), 24);
    EXPECT_EQ(header::JomTypeInfo::JOM_TYPE_INFO->getSize(), 16);
    EXPECT_EQ(header::JomFieldInfo::JOM_FIELD_INFO->getSize(), 12);
}

// A schema that lists the point type twice, at codes 9 and 10.
class TwiceSet : public JomTypedefSet {
public:
    // build() is called here because a call from the base constructor would not reach this class's
    // addTypes(): virtual calls there stop at the base.
    TwiceSet() { build(); }
    int getHash() const override { return 77; }

protected:
    void addTypes() override {
        // The nine basic types already hold codes 0 to 8, so these two entries land at 9 and 10.
        m_types.push_back(com::vantrel::io::jom::shape::JomPoint::staticType());
        m_types.push_back(com::vantrel::io::jom::shape::JomPoint::staticType());
    }
};

TEST(JomTypedefSetTest, ATypeListedTwiceKeepsItsLaterCode) {
    TwiceSet set;
    const JomType* point = com::vantrel::io::jom::shape::JomPoint::JOM_POINT;
    EXPECT_EQ(set.getTypecode(point), 10);
    EXPECT_EQ(set.getType(9), point);
    EXPECT_EQ(set.getType(10), point);
    // A reader over the set has no type at the earlier code.
    auto reader = std::make_shared<jom::io::JomReader>(set, false, true);
    // The second word repeats the 77 of getHash(), and the third, the pointer to stored types at
    // byte 8, is 0. The table then has 9 + 2 = 11 entries.
    reader->readData(std::make_shared<runtime::Bytes>(jomtest::words({1, 77, 0, 24, 1, 0, 0})));
    ASSERT_EQ(reader->getTypeTable().size(), 11u);
    EXPECT_EQ(reader->getTypeTable()[9], nullptr);
    EXPECT_EQ(reader->getTypeTable()[10], point);
}

} // namespace
