// The behaviour definitions of the built content against the registered game classes: every attribute a
// definition gives a registered class is a field of it, reachable by its display name too.

#include "com/vantrel/Data.h"
#include "com/vantrel/behavior/Attribute.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/Script.h"
#include "runtime/ClassInfo.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/GameHost.h"

namespace gametest {
namespace {

using namespace com::vantrel;

class BehaviourClassesTest : public GameTest {};

TEST_F(BehaviourClassesTest, EveryAttributeOfARegisteredClassIsOneOfItsFields) {
    start();
    const std::shared_ptr<Data> data = Data::instance;
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->behaviorLookup.empty());
    for (const auto& [id, offset] : data->behaviorLookup) {
        const std::shared_ptr<behavior::Behavior> definition = data->behaviors.get(id);
        ASSERT_NE(definition, nullptr) << id;
        const runtime::ClassInfo* cls = runtime::Registry::global().find(definition->classname);
        if (!cls) {
            continue; // that part of the game has not landed
        }
        SCOPED_TRACE(definition->classname);
        const auto script = std::dynamic_pointer_cast<behavior::Script>(cls->create({}));
        ASSERT_NE(script, nullptr);
        for (const auto& entry : *definition->attributes) {
            const auto attribute = entry.value.objectAs<behavior::Attribute>();
            ASSERT_NE(attribute, nullptr);
            if (attribute->fieldName == "actor") {
                continue; // the base's own actor
            }
            EXPECT_TRUE(cls->hasField(attribute->fieldName)) << attribute->fieldName;
            EXPECT_EQ(script->toInternalName(attribute->fullName), attribute->fieldName)
                << attribute->fullName;
        }
    }
}

} // namespace
} // namespace gametest
