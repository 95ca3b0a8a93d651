/*
 * Covers behaviour definitions with their attributes, and the conversion of the attribute values
 * that an actor type stores for an attached behaviour. Helpers write small records into game files
 * and read them back through Data, so the tests see what a loaded game would. The values are then
 * checked by type: "list" and "map" are turned into runtime arrays and maps, while others are
 * handed on as stored. The last test skips Data and gives the converter data that contains itself,
 * once from a fixture file and once built byte by byte.
 */
#include "com/vantrel/behavior/Attribute.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorInstance.h"
#include "com/vantrel/io/AttributeValues.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomList.h"
#include "jom/io/JomReader.h"
#include "runtime/Bytes.h"
#include "runtime/Error.h"
#include "vantrel/io/DataTestSupport.h"

using namespace datatest;
using com::vantrel::Data;
using com::vantrel::behavior::Attribute;
using com::vantrel::behavior::Behavior;
using com::vantrel::behavior::BehaviorInstance;
using com::vantrel::io::AttributeValues;

namespace {

// The names are the same for each attribute, so the tests tell attributes apart by ID.
Dynamic attributeDef(int id, const char* type, Dynamic value, bool hidden = false) {
    return map({{"id", id},
                {"name", "_Speed"},
                {"fullname", "Speed"},
                {"type", type},
                {"defaultValue", value},
                {"hidden", hidden}});
}

// Writes one definition with ID 5 and asks Data for it under that ID.
std::shared_ptr<Behavior> readDefinition(GameFiles& files, bool attachedEvent, Dynamic attributes) {
    files.behaviors(listOf("JomSnippetDef", array({map({{"id", 5},
                                                        {"name", "Mover"},
                                                        {"classname", "scripts.Mover"},
                                                        {"type", "actor"},
                                                        {"attachedEvent", attachedEvent},
                                                        {"attributes", attributes}})})));
    return Data::get()->behaviors.get(5);
}

// The values an actor type's one attached behaviour carries.
std::shared_ptr<runtime::Map> readValues(GameFiles& files, Dynamic properties) {
    // With an event ID of -1 the type adds no events of its own, so the entry under "5" is the
    // attached behaviour and its values are the given properties.
    files.resources(array(
        {record("JomActorType",
                {{"id", 1},
                 {"eventSnippetID", -1},
                 {"snippets", array({map({{"id", 5}, {"enabled", true}, {"properties", properties}})})}})}));
    auto type =
        std::dynamic_pointer_cast<com::vantrel::models::actor::ActorType>(Data::get()->resources.get(1));
    return type->behaviorValues->get("5").objectAs<BehaviorInstance>()->values;
}

// The type decides how the reader converts the stored value; the two need not agree, and some
// tests make them differ on purpose.
Dynamic value(int id, const char* type, Dynamic stored) {
    return map({{"id", id}, {"type", type}, {"value", stored}});
}

} // namespace

TEST(BehaviorReader, DefinitionAndItsAttributes) {
    GameFiles files;
    // ID 1 is defined twice. The second definition replaces the first without moving it, so the
    // keys stay "1", "2" and the default is 4, not 3.
    auto behavior = readDefinition(files, false,
                                   array({attributeDef(1, "number", 3), attributeDef(2, "text", "x", true),
                                          attributeDef(1, "number", 4)}));
    ASSERT_NE(behavior, nullptr);
    EXPECT_EQ(behavior->ID, 5);
    EXPECT_EQ(behavior->name, "Mover");
    EXPECT_EQ(behavior->classname, "scripts.Mover");
    EXPECT_EQ(behavior->type, "actor");
    EXPECT_TRUE(behavior->enabled);
    EXPECT_TRUE(behavior->drawable);
    EXPECT_FALSE(behavior->isEvent);
    EXPECT_EQ(behavior->engine, nullptr);
    EXPECT_EQ(behavior->attributes->keys(), (std::vector<std::string>{"1", "2"}));
    auto speed = behavior->attributes->get("1").objectAs<Attribute>();
    EXPECT_EQ(speed->fieldName, "_Speed");
    EXPECT_EQ(speed->fullName, "Speed");
    // The later definition of one ID wins; a number stays the integer it was stored as.
    EXPECT_TRUE(speed->defaultValue.isInt());
    EXPECT_EQ(speed->defaultValue.asInt(), 4);
    EXPECT_FALSE(speed->hidden);
    // Reading a definition fills the default and leaves the current value unset.
    EXPECT_TRUE(speed->value.isNull());
    EXPECT_TRUE(behavior->attributes->get("2").objectAs<Attribute>()->hidden);
    // Built once: the same definition on the next request.
    EXPECT_EQ(Data::get()->behaviors.get(5), behavior);
}

TEST(BehaviorReader, AttachedEventsHideEveryAttribute) {
    GameFiles files;
    // Neither attribute asks to be hidden, so the flag can only come from the behaviour being an
    // attached event.
    auto behavior = readDefinition(files, true,
                                   array({attributeDef(1, "number", 3), attributeDef(2, "list", array({}))}));
    EXPECT_TRUE(behavior->isEvent);
    for (const auto& entry : *behavior->attributes)
        EXPECT_TRUE(entry.value.objectAs<Attribute>()->hidden) << entry.key;
    // An empty stored list reads as a list of length 0, not as null.
    EXPECT_EQ(behavior->attributes->get("2").objectAs<Attribute>()->defaultValue.length(), 0);

    // New game files under the same ID give a new definition, not the one read before. With no
    // attributes its map is empty but present.
    GameFiles none;
    EXPECT_EQ(readDefinition(none, false, array({}))->attributes->size(), 0);
}

TEST(AttributeValues, ValuesByAttributeType) {
    GameFiles files;
    auto values = readValues(
        files,
        array({value(1, "list", array({1, "a text", true, array({2})})),
               value(2, "map", map({{"pair", array({1, 2})}, {"inner", map({{"three", 3}})}})),
               value(3, "List", array({1})), value(4, "number", 3), value(5, "list", 7), value(6, "map", "x"),
               value(7, "list", array({})), value(8, "text", "hello"), value(7, "list", array({9}))}));
    // Nine values give eight keys: the second value with ID 7 comes after 8 in the record but
    // takes the place of the first.
    ASSERT_EQ(values->keys(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));

    Dynamic list = values->get("1");
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.length(), 4);
    EXPECT_EQ(list.at(0).asInt(), 1);
    EXPECT_EQ(list.at(1).asString(), "a text");
    EXPECT_TRUE(list.at(2).isBool());
    // A list inside the list stays the reader's view.
    EXPECT_NE(list.at(3).objectAs<jom::io::JomDynamicList>(), nullptr);

    Dynamic table = values->get("2");
    ASSERT_TRUE(table.isMap());
    EXPECT_EQ(table.get("pair").length(), 2);
    EXPECT_EQ(table.get("pair").at(1).asInt(), 2);
    // Tables inside a table are converted too, unlike a list inside a list.
    ASSERT_TRUE(table.get("inner").isMap());
    EXPECT_EQ(table.get("inner").get("three").asInt(), 3);

    // "List" is not "list": the stored view is handed on unconverted.
    EXPECT_NE(values->get("3").objectAs<jom::io::JomDynamicList>(), nullptr);
    // Types other than "list" and "map" keep the stored kind, here an integer.
    EXPECT_TRUE(values->get("4").isInt());
    // A value of the wrong kind for "list" or "map" is absent.
    EXPECT_TRUE(values->get("5").isNull());
    EXPECT_TRUE(values->get("6").isNull());
    EXPECT_EQ(values->get("7").length(), 1); // the later of one ID
    EXPECT_EQ(values->get("8").asString(), "hello");

    GameFiles empty;
    EXPECT_EQ(readValues(empty, array({}))->size(), 0);
}

TEST(AttributeValues, SelfContainingValuesEndWithTheNestingError) {
    // cycle.jom: a list that holds itself; as a "list" value it is one element, still a view.
    auto cycle = runtime::Bytes::fromFile(VANTREL_FIXTURES "/jom/cycle.jom");
    ASSERT_NE(cycle, nullptr);
    auto reader = std::make_shared<jom::io::JomReader>(com::vantrel::io::jom::Typedefs::get(), false, true);
    reader->readData(cycle);
    auto root = reader->getRoot().objectAs<jom::io::JomDynamicList>();
    // readList converts one level and leaves the inner list as a view, so it comes to an end even
    // though the list holds itself.
    auto list = AttributeValues::readList(root.get());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_NE((*list)[0].objectAs<jom::io::JomDynamicList>(), nullptr);

    // A table whose one entry is the table itself is refused, not followed for ever.
    auto writer = jomwrite::JomWriter::create(com::vantrel::io::jom::Typedefs::get());
    auto elementType = writer->typeNamed("JomMapElement");
    // A block is a 4-byte count, a 4-byte typecode for its elements and then the elements, so one
    // entry needs 8 bytes plus its size.
    const int block = writer->allocate(8 + elementType->getSize());
    writer->writeInt(block, 1);
    writer->writeTypecode(block + 4, elementType);
    // The entry starts at block + 8 with its key, followed by the typecode of its value at + 12
    // and the value at + 16.
    writer->writeString(block + 8, "self");
    writer->writeTypecode(block + 12, jom::core::JomTypes::LIST());
    // The value is the address of the block it sits in, which closes the loop.
    writer->writeInt(block + 16, block);
    // The root's typecode is at 16 and its address at 20, so the reader starts at the same block.
    writer->writeTypecode(16, jom::core::JomTypes::LIST());
    writer->writeInt(20, block);
    auto bytes = writer->finish();
    auto selfReader =
        std::make_shared<jom::io::JomReader>(com::vantrel::io::jom::Typedefs::get(), false, true);
    selfReader->readData(std::make_shared<runtime::Bytes>(bytes));
    auto table = selfReader->getRoot();
    // This pointer does not own the list; the table variable keeps it alive during the call below.
    auto* tableList = dynamic_cast<jom::io::JomList*>(table.ifObject());
    ASSERT_NE(tableList, nullptr);
    try {
        // readMap goes into tables within tables, so this one would never end without a limit on
        // the depth. The error must be thrown here, and returning normally fails the test.
        AttributeValues::readMap(tableList);
        FAIL() << "a table that holds itself was followed";
    } catch (const runtime::TextError& error) {
        // Looks for the phrase without a number, so the test does not depend on how deep the limit
        // is.
        EXPECT_NE(error.text().find("nested deeper than"), std::string::npos) << error.text();
    }
}
