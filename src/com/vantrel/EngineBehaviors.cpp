/*
 * Turns a table of behaviour settings into live Behavior objects for one owner. For each enabled
 * BehaviorInstance it looks up the shared definition by ID, builds a fresh attribute map from the
 * definition and the instance's values, and adds a new Behavior to the given manager. Scripts are
 * started at the end, and only if the caller asks, so the whole set is in the manager before the
 * first one runs.
 */
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Attribute.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorInstance.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "runtime/Trace.h"

namespace com::vantrel {

namespace {

using behavior::Attribute;

// Makes a new Attribute from the definition's description and the given value, so an owner's
// attribute is an object apart from the definition's.
std::shared_ptr<Attribute> attributeLike(const Attribute& definition, const runtime::Dynamic& value) {
    auto attribute = std::make_shared<Attribute>(definition.ID, definition.fieldName, definition.fullName,
                                                 value, definition.type, nullptr, definition.hidden);
    attribute->value = value;
    return attribute;
}

// An owner's attributes: an event sheet's lists and maps start empty, then every value the instance gives
// for an attribute the definition has.
std::shared_ptr<runtime::Map> attributesFor(const behavior::Behavior& definition,
                                            const behavior::BehaviorInstance& instance) {
    auto attributes = std::make_shared<runtime::Map>();
    if (definition.isEvent) {
        for (const auto& entry : *definition.attributes) {
            const auto attribute = entry.value.objectAs<Attribute>();
            if (attribute && attribute->type == "list") {
                attributes->set(entry.key, attributeLike(*attribute, runtime::Dynamic::newArray()));
            } else if (attribute && attribute->type == "map") {
                attributes->set(entry.key, attributeLike(*attribute, runtime::Dynamic::newMap()));
            }
        }
    }
    // Runs after the empty collections are set, so a list or map given by the instance replaces
    // the empty one under the same key. A key the definition lacks is dropped.
    for (const auto& entry : *instance.values) {
        const auto attribute = definition.attributes->get(entry.key).objectAs<Attribute>();
        if (attribute) {
            attributes->set(entry.key, attributeLike(*attribute, entry.value));
        }
    }
    return attributes;
}

} // namespace

void Engine::initBehaviors(behavior::BehaviorManager& manager,
                           const std::shared_ptr<runtime::Map>& behaviorValues, const ActorPtr& owner,
                           Engine* engine, bool initialise) {
    if (!behaviorValues) {
        return;
    }
    for (const auto& entry : *behaviorValues) {
        const auto instance = entry.value.objectAs<behavior::BehaviorInstance>();
        if (!instance || !instance->enabled) {
            continue;
        }
        const std::shared_ptr<behavior::Behavior> definition =
            Data::get()->behaviors.get(instance->behaviorID);
        // An unknown ID costs the owner this one behaviour; the remaining entries are still built.
        if (!definition) {
            runtime::trace("Non-Existent Behavior ID (Init): " + std::to_string(instance->behaviorID));
            continue;
        }
        manager.add(std::make_shared<behavior::Behavior>(
            owner, engine, definition->ID, definition->name, definition->classname, true, false,
            attributesFor(*definition, *instance), definition->type, definition->isEvent));
    }
    if (initialise) {
        manager.initScripts();
    }
}

} // namespace com::vantrel
