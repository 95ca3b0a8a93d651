/*
 * Copies a behaviour definition into a Behavior whose attributes sit in a map under their decimal
 * IDs. Defaults are converted by AttributeValues, so a definition's "list" and "map" values get
 * the same form as those of an attached use. The attached-event flag is read once and goes both to
 * the Behavior and to each attribute.
 */
#include "com/vantrel/io/BehaviorReader.h"

#include "com/vantrel/behavior/Attribute.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/io/AttributeValues.h"
#include "com/vantrel/io/jom/snippet/JomAttributeDef.h"
#include "com/vantrel/io/jom/snippet/JomSnippetDef.h"
#include "jom/io/JomListOf.h"

namespace com::vantrel::io {

std::shared_ptr<behavior::Behavior> BehaviorReader::readBehavior(jom::snippet::JomSnippetDef& definition) {
    const bool attachedEvent = definition.getAttachedEvent();
    auto attributes = std::make_shared<runtime::Map>();
    auto& list = definition.getAttributes();
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        auto& attribute = list.getNextObject();
        // Two attributes with the same ID share one key, and the later one stays.
        attributes->set(std::to_string(attribute.getId()), readAttribute(attribute, attachedEvent));
    }
    return std::make_shared<behavior::Behavior>(nullptr, nullptr, definition.getId(), definition.getName(),
                                                definition.getClassname(), true, true, std::move(attributes),
                                                definition.getType(), attachedEvent);
}

std::shared_ptr<behavior::Attribute>
BehaviorReader::readAttribute(const jom::snippet::JomAttributeDef& attribute, bool attachedEvent) {
    const std::string& type = attribute.getType();
    // The type string is used twice: it selects how the default is converted, and it is stored
    // with the attribute.
    return std::make_shared<behavior::Attribute>(attribute.getId(), attribute.getName(),
                                                 attribute.getFullname(),
                                                 AttributeValues::readAttributeDef(type, attribute), type,
                                                 nullptr, attachedEvent || attribute.getHidden());
}

} // namespace com::vantrel::io
