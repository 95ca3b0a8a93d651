#include "../models/actor/ActorTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/Group.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "platform/display/DisplayObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Registry.h"

#include <cctype>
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

// A static member as Script.h declares it.
struct Declared {
    std::string name;
    bool operation = false;
    // Its comment says "Not by name": a C++ helper.
    bool cppOnly = false;
};

// Every static member of the class Script, read from its header, so that a static added later is checked
// without anyone listing it here.
std::vector<Declared> declaredStatics() {
    std::ifstream file(SCRIPT_HEADER);
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    const std::size_t classStart = text.find("class Script : public runtime::Object {");
    if (classStart == std::string::npos) {
        return {};
    }
    std::vector<std::string> lines;
    std::istringstream in(text.substr(classStart));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        if (line == "};") {
            break;
        }
    }
    std::vector<Declared> found;
    std::string comment;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t start = lines[i].find_first_not_of(' ');
        if (start == std::string::npos) {
            comment.clear();
            continue;
        }
        if (lines[i].compare(start, 2, "//") == 0) {
            comment += lines[i];
            continue;
        }
        if (lines[i].compare(start, 7, "static ") == 0) {
            // The name is the last identifier before the first "(", ";", "=" or "{" outside template
            // brackets.
            std::string declaration;
            for (std::size_t j = i; j < lines.size(); ++j) {
                declaration += lines[j].substr(0, lines[j].find("//")) + " ";
                if (declaration.find_first_of("(;={") != std::string::npos) {
                    break;
                }
            }
            int depth = 0;
            const std::string body = declaration.substr(start + 7);
            std::size_t end = 0;
            for (; end < body.size(); ++end) {
                const char c = body[end];
                depth += c == '<' ? 1 : c == '>' ? -1 : 0;
                if (depth == 0 && (c == '(' || c == ';' || c == '=' || c == '{')) {
                    break;
                }
            }
            std::size_t last = end;
            while (last > 0 && body[last - 1] == ' ') {
                --last;
            }
            std::size_t first = last;
            while (first > 0 &&
                   (std::isalnum(static_cast<unsigned char>(body[first - 1])) || body[first - 1] == '_')) {
                --first;
            }
            found.push_back({body.substr(first, last - first), end < body.size() && body[end] == '(',
                             comment.find("Not by name") != std::string::npos});
        }
        comment.clear();
    }
    return found;
}

class ScriptNamesTest : public test::ActorTest {
protected:
    void SetUp() override {
        test::ActorTest::SetUp();
        script = &registry.add("com.vantrel.behavior.Script", nullptr);
        Script::registerStatics(*script);
        traces->clear();
    }
    void TearDown() override {
        Script::engine = engine;
        Script::lastCreatedActor = nullptr;
        Script::lastCreatedRegion = nullptr;
        Script::lastCreatedTerrainRegion = nullptr;
        Script::lastCreatedJoint = nullptr;
        test::ActorTest::TearDown();
    }
    Dynamic call(std::string_view name, std::initializer_list<Dynamic> args = {}) const {
        return script->callStatic(name, runtime::Args(args.begin(), args.size()));
    }
    template <class T>
    static std::shared_ptr<T> held(const Dynamic& value) {
        const auto handle = value.objectAs<graphics::Handle<T>>();
        return handle ? handle->object : nullptr;
    }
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
    EXPECT_GT(cppOnly, 0);
    for (const std::string& name : script->staticNames()) {
        EXPECT_TRUE(names.count(name)) << name << " is registered but not declared";
    }
}

TEST_F(ScriptNamesTest, StaticValuesStartEmptyAndAreReadAndWrittenByName) {
    Script::resetStatics();
    Script::engine = engine;
    for (const char* number : {"mpx", "mpy", "mrx", "mry"}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(script->getStatic(number), Dynamic(0.0));
        script->setStatic(number, Dynamic(2.5));
        EXPECT_EQ(script->getStatic(number).asFloat(), 2.5);
    }
    EXPECT_EQ(Script::mry, 2.5);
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
    script->setStatic("lastCreatedActor", regionValue);
    EXPECT_EQ(Script::lastCreatedActor, region);
    script->setStatic("lastCreatedRegion", actor->asValue());
    EXPECT_EQ(Script::lastCreatedRegion, nullptr);
    script->setStatic("lastCreatedRegion", regionValue);
    EXPECT_EQ(Script::lastCreatedRegion, region);
    script->setStatic("lastCreatedTerrainRegion", regionValue);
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
    EXPECT_EQ(Script::dummyRect, platform::geom::Rectangle());

    EXPECT_EQ(script->getStatic("CHANNELS"), Dynamic(32));
    EXPECT_EQ(script->getStatic("BASE_64_PADDING").toString(), "=");
    EXPECT_THROW(script->setStatic("CHANNELS", Dynamic(4)), runtime::TextError);

    script->setStatic("engine", Dynamic("engine"));
    EXPECT_EQ(Script::engine, nullptr);
}

TEST_F(ScriptNamesTest, ResetClearsTheLastMadeObjects) {
    const auto one =
        plain(0, models::Actor::ShapeArg{models::Actor::ShapePtr(models::Actor::createBox(10, 10))});
    const auto two =
        plain(0, models::Actor::ShapeArg{models::Actor::ShapePtr(models::Actor::createBox(10, 10))});
    Script::lastCreatedJoint = engine->createStickJoint(one->body, two->body);
    ASSERT_NE(Script::lastCreatedJoint, nullptr);
    EXPECT_EQ(held<physics::dynamics::joints::PhJoint>(script->getStatic("lastCreatedJoint")).get(),
              Script::lastCreatedJoint);
    Script::lastCreatedActor = one;
    Script::lastCreatedRegion = Script::createBoxRegion(0, 0, 10, 10);
    Script::lastCreatedTerrainRegion = engine->createBoxTerrainRegion(0, 0, 10, 10);
    Script::mpx = 3;
    Script::imageApiAutoscale = false;
    Script::resetStatics();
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
    engine->allActors.set(actor->ID, actor);
    EXPECT_FALSE(call("isInRegion", {actor->asValue(), region}).asBool());
    Script::lastCreatedRegion->addActor(actor.get());
    EXPECT_TRUE(call("isInRegion", {actor->asValue(), region}).asBool());
    const Dynamic inside = call("getActorsInRegion", {region});
    ASSERT_EQ(inside.length(), 1);
    EXPECT_EQ(shown(inside.at(0)), actor);
    EXPECT_NE(call("getActorsInRegion", {region}).arrayPtr(), inside.arrayPtr());
    call("removeRegion", {Dynamic(Script::lastCreatedRegion->ID)});
    EXPECT_TRUE(Script::lastCreatedRegion->destroyed);
    EXPECT_EQ(call("getAllRegions").length(), 0);
    engine->allActors.remove(actor->ID);

    // Missing arguments arrive as none, 0 or false.
    EXPECT_TRUE(call("sameAs").asBool());
    EXPECT_EQ(call("asNumber"), Dynamic(0.0));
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
    EXPECT_NE(held<physics::common::math::PhVec2>(call("getGravity")), nullptr);
}

} // namespace
