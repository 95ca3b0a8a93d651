/*
 * Checks what the script class offers by name: its static methods, static values and instance
 * fields, and how values convert on their way in and out. The expected names are not listed here
 * but read from the class headers by a small line-based parser, then compared with the registered
 * names in both directions. The other tests call, read and write through the registered ClassInfo
 * and look at the C++ members behind it. Many of those are statics that outlive a test, so the
 * fixture and the tests put back the ones they change.
 */
#include "../models/actor/ActorTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/GraphicsClasses.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "platform/display/DisplayObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace com::vantrel;
using behavior::Script;
using runtime::Dynamic;
using DisplayHandle = graphics::Handle<platform::display::DisplayObject>;

namespace {

// A member as its class's header declares it.
struct Declared {
    std::string name;
    // True when the name is followed by an opening parenthesis, which is how a method is told from
    // a data member.
    bool operation = false;
    // Its comment says "Not by name": a C++ helper.
    bool cppOnly = false;
};

// Both lists are empty when the header cannot be read or the class is not found, so users must
// check for a minimum size before trusting a comparison.
struct Declarations {
    // Collected from every access section, unlike the fields below.
    std::vector<Declared> statics;
    // The public data members of the class itself, not those of its nested types.
    std::vector<Declared> fields;
};

// The last identifier before the first "(", ";", "=" or "{" outside template brackets, and whether that
// character is "(".
Declared nameOf(const std::string& declaration) {
    // Template nesting. Without it "std::function<void(int)> done;" would end at the parenthesis
    // inside the brackets and be taken for a method; with it the scan runs on to the semicolon and
    // finds "done".
    int depth = 0;
    std::size_t end = 0;
    for (; end < declaration.size(); ++end) {
        const char c = declaration[end];
        depth += c == '<' ? 1 : c == '>' ? -1 : 0;
        if (depth == 0 && (c == '(' || c == ';' || c == '=' || c == '{')) {
            break;
        }
    }
    std::size_t last = end;
    // Steps back over the gap before the stop character, so "int count = 0;" ends at "count" and
    // not at a space.
    while (last > 0 && declaration[last - 1] == ' ') {
        --last;
    }
    std::size_t first = last;
    // The cast matters: isalnum is undefined for a negative char.
    while (first > 0 && (std::isalnum(static_cast<unsigned char>(declaration[first - 1])) ||
                         declaration[first - 1] == '_')) {
        --first;
    }
    // The bound is tested first, since end equals the size when no stop character was found. The
    // third member, cppOnly, is left false for the caller to fill in.
    return {declaration.substr(first, last - first), end < declaration.size() && declaration[end] == '('};
}

// Every static member and public data member of a class, read from its header, so that a member added later
// is checked without anyone listing it here.
Declarations declaredMembers(const char* header, const std::string& classHead) {
    // A file that does not open gives an empty text, which then fails the search for the class and
    // returns nothing.
    std::ifstream file(header);
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    // The head has to match the header character for character, the opening brace included, as
    // reading starts at this point.
    const std::size_t classStart = text.find(classHead);
    if (classStart == std::string::npos) {
        return {};
    }
    std::vector<std::string> lines;
    std::istringstream in(text.substr(classStart));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        // Only an unindented closing line ends the class; the indented end of a nested type does
        // not match.
        if (line == "};") {
            break;
        }
    }
    Declarations found;
    // Gathers the comment lines directly above a member, where the "Not by name" mark is looked
    // for.
    std::string comment;
    // Braces open so far: 1 inside the class, more inside a nested type or a function body.
    int depth = 0;
    // Starts false because the members of a class are private until a section says otherwise.
    bool isPublic = false;
    // The line before left its declaration unfinished: this one goes on with it.
    bool open = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Drops a trailing comment so that braces and end characters in it are not counted.
        // Without a comment, find gives npos and the whole line is kept.
        const std::string code = lines[i].substr(0, lines[i].find("//"));
        // Depth at the start of the line decides whether it is read. The class head starts at 0
        // and is skipped; "struct Item {" inside the class starts at 1 and is looked at; its
        // members start at 2 and are skipped. A method with its body on one line starts and ends
        // at 1.
        const int before = depth;
        depth += static_cast<int>(std::count(code.begin(), code.end(), '{')) -
                 static_cast<int>(std::count(code.begin(), code.end(), '}'));
        const std::size_t start = lines[i].find_first_not_of(' ');
        // Blank lines come here too, so a comment separated from its member by an empty line does
        // not count for it.
        if (before != 1 || start == std::string::npos) {
            comment.clear();
            open = false;
            continue;
        }
        const std::string line = lines[i].substr(start);
        if (line.compare(0, 2, "//") == 0) {
            comment += lines[i];
            continue;
        }
        // Saved before open is worked out anew for this line.
        const bool continued = open;
        const std::size_t lastChar = code.find_last_not_of(' ');
        // A line is unfinished unless it ends in one of these four characters. "static void
        // move(int x," ends in a comma, so the next line is taken as its continuation and not as a
        // member of its own.
        open = lastChar != std::string::npos && std::string(";{}:").find(code[lastChar]) == std::string::npos;
        if (continued) {
            comment.clear();
            continue;
        }
        if (line == "public:" || line == "protected:" || line == "private:") {
            isPublic = line == "public:";
            comment.clear();
            continue;
        }
        // The whole declaration, which may run over several lines.
        std::string declaration;
        // Reads ahead without moving i; the lines it takes in are passed over later through the
        // continued check. The added space keeps words from running together where lines join.
        for (std::size_t j = i; j < lines.size(); ++j) {
            declaration += lines[j].substr(0, lines[j].find("//")) + " ";
            if (declaration.find_first_of("(;={") != std::string::npos) {
                break;
            }
        }
        // Cuts the indentation, as the tests below compare from the first character.
        declaration = declaration.substr(start);
        const bool cppOnly = comment.find("Not by name") != std::string::npos;
        comment.clear();
        // Statics are taken before the access section is looked at, and the seven characters of
        // "static " are cut off before the name is sought.
        if (declaration.compare(0, 7, "static ") == 0) {
            Declared d = nameOf(declaration.substr(7));
            d.cppOnly = cppOnly;
            found.statics.push_back(d);
            continue;
        }
        bool other = false;
        // Beginnings that mark something other than a data member. Ordinary methods and
        // constructors need no entry, because nameOf already reports them as operations.
        for (const char* word : {"using ", "friend ", "class ", "struct ", "enum ", "template", "virtual ",
                                 "explicit ", "~", "}", "{"}) {
            other = other || declaration.compare(0, std::strlen(word), word) == 0;
        }
        Declared d = nameOf(declaration);
        if (isPublic && !other && !d.operation && !d.name.empty()) {
            d.cppOnly = cppOnly;
            found.fields.push_back(d);
        }
    }
    return found;
}

std::vector<Declared> declaredStatics() {
    return declaredMembers(SCRIPT_HEADER, "class Script : public runtime::Object {").statics;
}

// Registers the script class in a registry of its own, so the names seen here are just those added
// by the two register calls.
class ScriptNamesTest : public test::ActorTest {
protected:
    void SetUp() override {
        test::ActorTest::SetUp();
        script = &registry.add("com.vantrel.behavior.Script", nullptr);
        Script::registerStatics(*script);
        Script::registerFields(*script);
        // Messages from the set-up would otherwise count when a test looks for a trace.
        traces->clear();
    }
    void TearDown() override {
        // Some tests leave this null, so it is put back before the base class takes the engine
        // down.
        Script::engine = engine;
        // These statics would otherwise carry objects of this test's engine into the next test.
        Script::lastCreatedActor = nullptr;
        Script::lastCreatedRegion = nullptr;
        Script::lastCreatedTerrainRegion = nullptr;
        Script::lastCreatedJoint = nullptr;
        test::ActorTest::TearDown();
    }
    // The list of arguments lives until the calling expression ends, long enough for the call.
    // Leaving it out is how the tests pass missing arguments.
    Dynamic call(std::string_view name, std::initializer_list<Dynamic> args = {}) const {
        return script->callStatic(name, runtime::Args(args.begin(), args.size()));
    }
    // Gives null both for a value that is not a handle of exactly this type and for a handle that
    // holds nothing, so a null result alone does not tell the two apart.
    template <class T>
    static std::shared_ptr<T> held(const Dynamic& value) {
        const auto handle = value.objectAs<graphics::Handle<T>>();
        return handle ? handle->object : nullptr;
    }
    // Actors and regions cross as handles of their display base, so they have to be asked for as
    // that type and not as Actor or Region.
    static std::shared_ptr<platform::display::DisplayObject> shown(const Dynamic& value) {
        return held<platform::display::DisplayObject>(value);
    }

    runtime::Registry registry;
    runtime::ClassInfo* script = nullptr;
};

TEST_F(ScriptNamesTest, EveryDeclaredStaticIsReachableByName) {
    const std::vector<Declared> declared = declaredStatics();
    // The header was found and read: the interface has some three hundred statics.
    ASSERT_GT(declared.size(), 250u);
    // Overloads fold into one name here, which suits the reverse check below.
    std::set<std::string> names;
    int cppOnly = 0;
    for (const Declared& d : declared) {
        names.insert(d.name);
        if (d.cppOnly) {
            ++cppOnly;
            EXPECT_FALSE(script->hasStaticMethod(d.name) || script->hasStaticField(d.name)) << d.name;
        } else if (d.operation) {
            EXPECT_TRUE(script->hasStaticMethod(d.name)) << d.name << " is not reachable by name";
        } else {
            EXPECT_TRUE(script->hasStaticField(d.name)) << d.name << " cannot be read by name";
        }
    }
    // With no marked helper found, the branch above would never have run and a parser that lost
    // the marks would go unnoticed.
    EXPECT_GT(cppOnly, 0);
    // The other direction: a name that is registered but has no declaration in the header.
    for (const std::string& name : script->staticNames()) {
        EXPECT_TRUE(names.count(name)) << name << " is registered but not declared";
    }
}

TEST_F(ScriptNamesTest, EveryDeclaredFieldOfAScriptAndOfAPassIsReachableByName) {
    // Must outlive the loop, since one row below points at a class held in this registry.
    runtime::Registry graphics;
    com::vantrel::graphics::registerGraphicsClasses(graphics);
    const struct {
        const char* header;
        const char* head;
        const runtime::ClassInfo* cls;
        // Fields by name that the class keeps elsewhere than in a member.
        std::set<std::string> elsewhere;
        // A floor that catches a parser that stops early; it need not be raised when a field is
        // added.
        std::size_t atLeast;
    } cases[] = {
        {SCRIPT_HEADER, "class Script : public runtime::Object {", script, {"nameMap"}, 6},
        {POST_PROCESS_HEADER,
         "class PostProcess : public platform::display::DisplayObject {",
         &graphics.get("com.vantrel.graphics.shaders.PostProcess"),
         {},
         16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const std::vector<Declared> fields = declaredMembers(c.header, c.head).fields;
        // The header was found and read.
        ASSERT_GE(fields.size(), c.atLeast);
        // Starts from the names without a member, so the reverse check at the end accepts them.
        std::set<std::string> names = c.elsewhere;
        for (const Declared& d : fields) {
            names.insert(d.name);
            // One comparison covers both cases: an ordinary field must be registered and a marked
            // helper must not be.
            EXPECT_EQ(c.cls->hasField(d.name), !d.cppOnly)
                << d.name << (d.cppOnly ? " is a C++ helper" : " cannot be read by name");
        }
        for (const std::string& name : c.elsewhere) {
            EXPECT_TRUE(c.cls->hasField(name)) << name;
        }
        for (const std::string& name : c.cls->fieldNames()) {
            EXPECT_TRUE(names.count(name)) << name << " is registered but not declared";
        }
    }
}

TEST_F(ScriptNamesTest, PerScriptFieldsReadTheScriptsOwnStateAndOnlyTheFlagsAreWritten) {
    const auto made = std::make_shared<Script>();
    // The name map set further down is keyed by class name, so the bare script needs the class
    // info that carries this name.
    made->setClassInfo(script);
    Script& s = *made;
    const auto field = [this, &s](const char* name) { return script->getField(s, name); };
    for (const char* none : {"wrapper", "propertyChangeListeners"}) {
        EXPECT_TRUE(field(none).isNull()) << none;
    }
    // Lists and maps read as empty containers before anything is set, while the two fields above
    // read as null.
    EXPECT_EQ(field("equalityPairs").length(), 0);
    EXPECT_EQ(field("nameMap").ifMap()->size(), 0);
    EXPECT_EQ(field("attributeTweens").ifMap()->size(), 0);
    EXPECT_EQ(field("checkProperties"), Dynamic(false));
    EXPECT_EQ(field("scriptInit"), Dynamic(false));

    const auto behavior =
        std::make_shared<behavior::Behavior>(nullptr, nullptr, 3, "Mover", "scripts.Mover", true, false,
                                             std::make_shared<runtime::Map>(), "actor", false);
    // The script holds its behaviour weakly, so the local pointer has to stay alive until the last
    // check.
    s.wrapper = behavior;
    s.propertyChangeListeners = std::make_shared<runtime::Map>();
    const Dynamic callback = Dynamic::newFunction([](runtime::Args) { return Dynamic(); });
    const Dynamic first = Dynamic::newArray({callback});
    // Same content as first but a separate array, so comparing array pointers would show the two
    // being swapped.
    const Dynamic second = Dynamic::newArray({callback});
    s.propertyChangeListeners->set("_speed", first);
    s.equalityPairs.push_back({callback.functionPtr(), first.arrayPtr(), second.arrayPtr()});
    const auto tween = std::make_shared<utils::motion::TweenFloat>();
    s.attributeTweens["_speed"] = tween;
    Script::setNameMap("com.vantrel.behavior.Script", {{"speed", "_speed"}});

    EXPECT_EQ(field("wrapper").objectPtr(), behavior);
    EXPECT_EQ(field("propertyChangeListeners").mapPtr(), s.propertyChangeListeners);
    ASSERT_EQ(field("equalityPairs").length(), 1);
    // A pair reaches scripts as an object with three named fields that share the original function
    // and arrays.
    const Dynamic pair = field("equalityPairs").at(0);
    EXPECT_EQ(pair.get("callback").functionPtr(), callback.functionPtr());
    EXPECT_EQ(pair.get("first").arrayPtr(), first.arrayPtr());
    EXPECT_EQ(pair.get("second").arrayPtr(), second.arrayPtr());
    EXPECT_EQ(field("nameMap").get("speed"), Dynamic("_speed"));
    EXPECT_EQ(held<utils::motion::TweenFloat>(field("attributeTweens").get("_speed")), tween);
    // The map belongs to the class and not to this script, so it is emptied again for the tests
    // that follow.
    Script::setNameMap("com.vantrel.behavior.Script", {});

    script->setField(s, "checkProperties", Dynamic(true));
    script->setField(s, "scriptInit", Dynamic(true));
    EXPECT_TRUE(s.checkProperties);
    EXPECT_TRUE(s.scriptInit);
    for (const char* readOnly :
         {"wrapper", "propertyChangeListeners", "equalityPairs", "nameMap", "attributeTweens"}) {
        // A refused write throws instead of being ignored, and the check after the loop shows that
        // it changed nothing.
        EXPECT_THROW(script->setField(s, readOnly, Dynamic()), runtime::TextError) << readOnly;
    }
    EXPECT_EQ(s.wrapper.lock(), behavior);
}

TEST_F(ScriptNamesTest, StaticValuesStartEmptyAndAreReadAndWrittenByName) {
    Script::resetStatics();
    // resetStatics also clears the engine, which the region made below needs.
    Script::engine = engine;
    for (const char* number : {"mpx", "mpy", "mrx", "mry"}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(script->getStatic(number), Dynamic(0.0));
        script->setStatic(number, Dynamic(2.5));
        // Exact comparison is fine here, as 2.5 has an exact binary form.
        EXPECT_EQ(script->getStatic(number).asFloat(), 2.5);
    }
    // Read through the C++ member this time, to show that a write by name reaches it.
    EXPECT_EQ(Script::mry, 2.5);
    // TearDown does not touch these values, so the test puts them back itself.
    Script::mpx = Script::mpy = Script::mrx = Script::mry = 0;
    EXPECT_EQ(script->getStatic("imageApiAutoscale"), Dynamic(true));
    script->setStatic("imageApiAutoscale", Dynamic(false));
    EXPECT_FALSE(Script::imageApiAutoscale);
    Script::imageApiAutoscale = true;
    for (const char* empty :
         {"lastCreatedActor", "lastCreatedJoint", "lastCreatedRegion", "lastCreatedTerrainRegion"}) {
        EXPECT_TRUE(script->getStatic(empty).isNull()) << empty;
    }
    EXPECT_EQ(held<Engine>(script->getStatic("engine")).get(), engine);

    // Objects of the static's kind are stored; anything else stores none.
    const auto region = Script::createBoxRegion(0, 0, 10, 10);
    const auto actor = plain();
    const Dynamic regionValue(std::make_shared<DisplayHandle>(region));
    script->setStatic("lastCreatedActor", actor->asValue());
    EXPECT_EQ(Script::lastCreatedActor, actor);
    EXPECT_EQ(shown(script->getStatic("lastCreatedActor")), actor);
    // A region is accepted because it is an actor as well; the next step shows that the reverse
    // does not hold.
    script->setStatic("lastCreatedActor", regionValue);
    EXPECT_EQ(Script::lastCreatedActor, region);
    script->setStatic("lastCreatedRegion", actor->asValue());
    // createBoxRegion had left its region in this static, so null means that the unsuitable value
    // replaced it and was not merely ignored.
    EXPECT_EQ(Script::lastCreatedRegion, nullptr);
    script->setStatic("lastCreatedRegion", regionValue);
    EXPECT_EQ(Script::lastCreatedRegion, region);
    script->setStatic("lastCreatedTerrainRegion", regionValue);
    // An ordinary region is not a terrain region, though both are made from a box.
    EXPECT_EQ(Script::lastCreatedTerrainRegion, nullptr);
    script->setStatic("lastCreatedActor", Dynamic("actor"));
    EXPECT_EQ(Script::lastCreatedActor, nullptr);
    script->setStatic("lastCreatedJoint", regionValue);
    EXPECT_EQ(Script::lastCreatedJoint, nullptr);

    // The scratch objects are the statics themselves; a value of another kind empties them.
    EXPECT_EQ(held<platform::geom::Rectangle>(script->getStatic("dummyRect")).get(), &Script::dummyRect);
    EXPECT_EQ(held<platform::geom::Point>(script->getStatic("dummyPoint")).get(), &Script::dummyPoint);
    EXPECT_EQ(held<physics::common::math::PhVec2>(script->getStatic("dummyVec")).get(), &Script::dummyVec);
    const platform::geom::Rectangle given{1, 2, 3, 4};
    script->setStatic("dummyRect", Dynamic(std::make_shared<graphics::Handle<platform::geom::Rectangle>>(
                                       std::make_shared<platform::geom::Rectangle>(given))));
    EXPECT_EQ(Script::dummyRect, given);
    script->setStatic("dummyRect", Dynamic(7));
    // A number is no rectangle, so the 1, 2, 3, 4 stored just before gives way to a default one.
    EXPECT_EQ(Script::dummyRect, platform::geom::Rectangle());

    EXPECT_EQ(script->getStatic("CHANNELS"), Dynamic(32));
    EXPECT_EQ(script->getStatic("BASE_64_PADDING").toString(), "=");
    // Constants can be read by name but refuse a write with an error, unlike the values above,
    // which quietly fall back to empty.
    EXPECT_THROW(script->setStatic("CHANNELS", Dynamic(4)), runtime::TextError);

    // Kept for the end because it leaves the engine null; TearDown restores it.
    script->setStatic("engine", Dynamic("engine"));
    EXPECT_EQ(Script::engine, nullptr);
}

TEST_F(ScriptNamesTest, ResetClearsTheLastMadeObjects) {
    // A joint connects two bodies, so this test needs two actors, each with a box shape.
    const auto one =
        plain(0, models::Actor::ShapeArg{models::Actor::ShapePtr(models::Actor::createBox(10, 10))});
    const auto two =
        plain(0, models::Actor::ShapeArg{models::Actor::ShapePtr(models::Actor::createBox(10, 10))});
    Script::lastCreatedJoint = engine->createStickJoint(one->body, two->body);
    // Every static is filled before the reset; a joint that was never made would let the null
    // check below pass for nothing.
    ASSERT_NE(Script::lastCreatedJoint, nullptr);
    EXPECT_EQ(held<physics::dynamics::joints::PhJoint>(script->getStatic("lastCreatedJoint")).get(),
              Script::lastCreatedJoint);
    Script::lastCreatedActor = one;
    Script::lastCreatedRegion = Script::createBoxRegion(0, 0, 10, 10);
    Script::lastCreatedTerrainRegion = engine->createBoxTerrainRegion(0, 0, 10, 10);
    Script::mpx = 3;
    Script::imageApiAutoscale = false;
    Script::resetStatics();
    // The reset takes the engine along with the objects, so whoever calls it has to set the engine
    // again before using the statics.
    EXPECT_EQ(Script::engine, nullptr);
    EXPECT_EQ(Script::lastCreatedActor, nullptr);
    EXPECT_EQ(Script::lastCreatedRegion, nullptr);
    EXPECT_EQ(Script::lastCreatedTerrainRegion, nullptr);
    EXPECT_EQ(Script::lastCreatedJoint, nullptr);
    EXPECT_EQ(Script::mpx, 0);
    EXPECT_TRUE(Script::imageApiAutoscale);
}

TEST_F(ScriptNamesTest, OperationsTakeAndGiveScriptValues) {
    // Regions come back as display handles; an actor may also be given as its own script value.
    const Dynamic region = call("createBoxRegion", {Dynamic(0), Dynamic(0), Dynamic(40), Dynamic(40.0)});
    ASSERT_NE(shown(region), nullptr);
    EXPECT_EQ(shown(region), Script::lastCreatedRegion);
    EXPECT_EQ(shown(call("getLastCreatedRegion")), Script::lastCreatedRegion);
    const auto actor = plain();
    // Entered in the engine's table by hand for the region queries, and taken out again once they
    // are done.
    engine->allActors.set(actor->ID, actor);
    EXPECT_FALSE(call("isInRegion", {actor->asValue(), region}).asBool());
    // The same query gives false before this line and true after it, so membership follows from
    // addActor and not from the actor's position.
    Script::lastCreatedRegion->addActor(actor.get());
    EXPECT_TRUE(call("isInRegion", {actor->asValue(), region}).asBool());
    const Dynamic inside = call("getActorsInRegion", {region});
    ASSERT_EQ(inside.length(), 1);
    EXPECT_EQ(shown(inside.at(0)), actor);
    // Each call builds a new list, so a script that changes its result does not disturb the next
    // caller.
    EXPECT_NE(call("getActorsInRegion", {region}).arrayPtr(), inside.arrayPtr());
    call("removeRegion", {Dynamic(Script::lastCreatedRegion->ID)});
    // The static still holds the removed region, which is why its flag can be read here.
    EXPECT_TRUE(Script::lastCreatedRegion->destroyed);
    EXPECT_EQ(call("getAllRegions").length(), 0);
    engine->allActors.remove(actor->ID);

    // Missing arguments arrive as none, 0 or false.
    EXPECT_TRUE(call("sameAs").asBool());
    EXPECT_EQ(call("asNumber"), Dynamic(0.0));
    // The missing number becomes 0, and no region answers to it because the only one was removed
    // above.
    EXPECT_TRUE(call("getRegion").isNull());
    EXPECT_TRUE(call("getActorsInRegion").isArray());

    // Bytes cross as lists of numbers.
    const Dynamic bytes = Dynamic::newArray({1, 2, 3});
    EXPECT_EQ(call("toBase64", {bytes}).toString(), "AQID");
    EXPECT_EQ(call("fromBase64", {Dynamic("AQID")}).toString(), "[1,2,3]");

    // A missing shape falls back to the actor's own group.
    const auto group = call("internalGetGroup", {actor->asValue()}).objectAs<models::actor::Group>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, engine->getGroup(actor->getGroupID()));
    EXPECT_TRUE(traces->contains("internalGetGroup - Warning - null shape passed in"));

    // Game attributes and scene values through their names.
    call("setGameAttribute", {Dynamic("coins"), Dynamic(12)});
    EXPECT_EQ(call("getGameAttribute", {Dynamic("coins")}), Dynamic(12));
    EXPECT_EQ(call("getStepSize"), Dynamic(10));
    // Gravity crosses as a handle of the physics vector type, so it has to be unwrapped as that
    // type.
    EXPECT_NE(held<physics::common::math::PhVec2>(call("getGravity")), nullptr);
}

} // namespace
