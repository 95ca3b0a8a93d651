/*
 * Checks the class registry and by-name access to objects, using three small classes that the
 * fixture registers afresh for each test. Names go through the registry to a class description,
 * which creates objects and handles statics; Reflect reads, writes and calls on an object by name.
 * Dynamic values are converted to the member's own type on the way in. Use of unknown names must
 * raise TextError with an exact message, whereas faults in registration itself raise
 * std::logic_error.
 */
#include "runtime/Registry.h"

#include "runtime/Error.h"
#include "runtime/Reflect.h"

#include <gtest/gtest.h>

using runtime::Args;
using runtime::Dynamic;
using runtime::Reflect;
using runtime::Registry;
using runtime::TextError;

namespace {

// Has a member for each kind of binding made in registerTestClasses: plain fields of several
// types, a read-only id, a property behind accessors, methods, and statics.
class Ship : public runtime::Object {
public:
    int speed = 1;
    double x = 0;
    bool docked = false;
    std::string name = "ship";
    Dynamic cargo;
    std::shared_ptr<Ship> escort;
    int id = 7;

    // Shared by the whole process and not reset by the fixture, so a value set in one test is
    // still there in the next.
    static int built;

    // The product is truncated before speed is added: 3 * 2.5 is 7.5, cut to 7, plus 1 gives 8.
    int steer(int dx, double scale) { return static_cast<int>(dx * scale) + speed; }
    void dock() { docked = true; }
    // Takes the raw argument list, so the arguments arrive unconverted and in any number.
    Dynamic count(Args args) { return static_cast<int>(args.size()); }
    int hp() const { return m_hp; }
    // Negative values become 0, which lets a test tell a write through the setter from a direct
    // write to the member.
    void setHp(int hp) { m_hp = hp < 0 ? 0 : hp; }
    static int twice(int v) { return v * 2; }

private:
    int m_hp = 10;
};
int Ship::built = 0;

// Made from its creation arguments, as the engine makes behaviours.
class Boat : public Ship {
public:
    // The argument list may be empty, as when a test creates a boat by name alone; crew is then 0.
    explicit Boat(Args args) : crew(args.empty() ? 0 : args[0].asInt()) {}
    int crew;
    std::string toString() const override { return "[Boat " + std::to_string(crew) + "]"; }
};

// Unrelated to Ship, for the cases where an object of the wrong class is supplied.
class Rock : public runtime::Object {};

// Ship is defined before Boat, which names it as its base. Boat registers only crew and gets the
// other fields and methods through that link.
void registerTestClasses(Registry& r) {
    r.define<Ship>("test.Ship")
        .field("speed", &Ship::speed)
        .field("x", &Ship::x)
        .field("docked", &Ship::docked)
        .field("name", &Ship::name)
        .field("cargo", &Ship::cargo)
        .field("escort", &Ship::escort)
        .constant("id", &Ship::id)
        .property("hp", &Ship::hp, &Ship::setHp)
        .method("steer", &Ship::steer)
        .method("dock", &Ship::dock)
        .method("count", &Ship::count)
        .method("faster", [](Ship& s, Args args) { return s.speed += args.empty() ? 1 : args[0].asInt(); })
        .staticField("built", &Ship::built)
        .staticMethod("twice", &Ship::twice);
    r.define<Boat>("test.Boat", "test.Ship").field("crew", &Boat::crew);
    r.define<Rock>("test.Rock");
}

// Each test gets its own registry, so defining the same names again in SetUp does not count as a
// duplicate.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override { registerTestClasses(registry); }
    Registry registry;
};

} // namespace

TEST_F(RegistryTest, CreatesByNameAndKnowsTheClass) {
    auto ship = registry.create("test.Ship");
    ASSERT_NE(ship, nullptr);
    // Ship does not override toString, so the registered name appears in both checks; Boat's
    // override takes precedence in the inheritance test.
    EXPECT_EQ(ship->className(), "test.Ship");
    EXPECT_EQ(Dynamic(ship).toString(), "test.Ship");

    const Dynamic args[] = {4};
    auto boat = registry.create("test.Boat", args);
    // The cast is unchecked and relies on "test.Boat" having been registered with the type Boat.
    EXPECT_EQ(std::static_pointer_cast<Boat>(boat)->crew, 4);
    EXPECT_TRUE(registry.get("test.Boat").isA("test.Ship"));
    // Names come back in the order of definition, not sorted.
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"test.Ship", "test.Boat", "test.Rock"}));
}

TEST_F(RegistryTest, FieldsReadAndWriteWithTheEngineConversions) {
    auto ship = registry.create("test.Ship");
    // Refers to the same object as ship, so the check after the loop sees the C++ member that the
    // writes by name changed.
    Ship& s = static_cast<Ship&>(*ship);
    auto other = registry.create("test.Ship");
    Dynamic cargo = Dynamic::newArray({1});
    struct Case {
        const char* field;
        Dynamic written;
        Dynamic readBack;
    } cases[] = {
        {"speed", 3, 3},
        {"speed", 2.9, 2},
        {"speed", "12", 12},
        {"speed", Dynamic(), 0},
        {"x", "1.5", 1.5},
        {"x", true, 1},
        {"docked", 1, true},
        {"docked", "true", true},
        {"docked", 2, false},
        {"name", 4.0, "4"},
        {"cargo", cargo, cargo}, // the same array, not a copy
        {"escort", Dynamic(other), Dynamic(other)},
        {"escort", Dynamic(std::make_shared<Rock>()), Dynamic()}, // another class leaves the field empty
        {"hp", -5, 0},                                            // through the setter
    };
    // All rows write to one ship, each read back before the next. The escort row with a Rock
    // therefore starts from a field that holds a ship and shows that it is emptied, not left
    // alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.written.toString());
        Reflect::setField(*ship, c.field, c.written);
        Dynamic read = Reflect::getField(*ship, c.field);
        EXPECT_EQ(read, c.readBack) << read.toString();
    }
    EXPECT_EQ(s.name, "4");
}

TEST_F(RegistryTest, MethodsAreCalledByNameWithConvertedArguments) {
    auto ship = registry.create("test.Ship");
    // The text "3" has to become the int 3 for steer, while count only reports that two arguments
    // came.
    const Dynamic args[] = {"3", 2.5};
    EXPECT_EQ(Reflect::callMethod(*ship, "steer", args), 8);
    EXPECT_EQ(Reflect::callMethod(*ship, "steer", {}), 1) << "missing numbers count as 0";
    EXPECT_TRUE(Reflect::callMethod(*ship, "dock", {}).isNull());
    EXPECT_TRUE(static_cast<Ship&>(*ship).docked);
    EXPECT_EQ(Reflect::callMethod(Dynamic(ship), "count", args), 2);
    // Without an argument the step is 1, so speed goes from 1 to 2. The binding is a lambda taking
    // the ship, called like a member method.
    EXPECT_EQ(Reflect::callMethod(*ship, "faster", {}), 2);

    const Dynamic seven[] = {7};
    const auto& shipClass = registry.get("test.Ship");
    // Statics are reached through the class description, with no object involved.
    EXPECT_EQ(shipClass.callStatic("twice", seven), 14);
    shipClass.setStatic("built", 5);
    EXPECT_EQ(Ship::built, 5);
    EXPECT_EQ(shipClass.getStatic("built"), 5);
}

TEST_F(RegistryTest, SubclassInheritsFieldsAndMethods) {
    auto boat = registry.create("test.Boat");
    Reflect::setField(*boat, "speed", 5);
    Reflect::setField(*boat, "crew", 3);
    const Dynamic args[] = {1, 1.0};
    // Uses the speed of 5 written by name above: 1 * 1.0 + 5 is 6.
    EXPECT_EQ(Reflect::callMethod(*boat, "steer", args), 6);
    EXPECT_EQ(Dynamic(boat).toString(), "[Boat 3]");
    const auto& boatClass = registry.get("test.Boat");
    // Inherited fields are listed ahead of the class's own.
    EXPECT_EQ(boatClass.fieldNames().front(), "speed");
    EXPECT_EQ(boatClass.fieldNames().back(), "crew");
    EXPECT_FALSE(boatClass.hasStaticMethod("twice")) << "statics belong to their own class";
}

TEST_F(RegistryTest, UnknownNamesAreTextErrorsThatNameThem) {
    auto ship = registry.create("test.Ship");
    // Although the class is registered, this object did not come from create and so carries no
    // class description; the error text has no class name to give.
    auto rock = std::make_shared<Rock>(); // made outside the registry
    struct Case {
        const char* name;
        // Wrapped in a function so that the error is raised inside the try block below and not
        // while the table is being built.
        std::function<void()> use;
        const char* message;
    } cases[] = {
        {"class", [&] { registry.create("test.Missing"); }, "Unknown class: test.Missing"},
        {"field read", [&] { Reflect::getField(*ship, "fuel"); }, "Class test.Ship has no field 'fuel'"},
        {"field write", [&] { Reflect::setField(*ship, "fuel", 1); }, "Class test.Ship has no field 'fuel'"},
        {"method", [&] { Reflect::callMethod(*ship, "fly", {}); }, "Class test.Ship has no method 'fly'"},
        {"read-only field", [&] { Reflect::setField(*ship, "id", 1); },
         "Class test.Ship has no writable field 'id'"},
        {"static", [&] { registry.get("test.Ship").getStatic("x"); },
         "Class test.Ship has no static field 'x'"},
        {"unreflected object", [&] { Reflect::getField(*rock, "a"); },
         "Object Object is not reflected; cannot use 'a'"},
        {"null target", [&] { Reflect::getField(Dynamic(), "a"); }, "Cannot use 'a' of a value of kind null"},
        {"wrong class", [&] { registry.get("test.Ship").getField(*registry.create("test.Rock"), "speed"); },
         "Invalid Cast: test.Rock used as test.Ship"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.use();
            // Reached only when the call returned normally; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const TextError& e) {
            EXPECT_EQ(e.text(), c.message);
        }
    }
    // Asking is not an error: find gives null and hasMethod gives false for names that make create
    // and callMethod throw.
    EXPECT_EQ(registry.find("test.Missing"), nullptr);
    EXPECT_FALSE(Reflect::hasMethod(*ship, "fly"));
    EXPECT_TRUE(Reflect::hasMethod(*ship, "dock"));
}

// The fixture has already defined test.Rock, so the first call repeats a definition; the second
// names a base that was never defined.
TEST_F(RegistryTest, RegistrationFaultsAreNotTextErrors) {
    EXPECT_THROW(registry.define<Rock>("test.Rock"), std::logic_error);
    EXPECT_THROW(registry.define<Rock>("test.Pebble", "test.Nothing"), std::logic_error);
}
