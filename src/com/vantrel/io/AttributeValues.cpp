/*
 * Converts the attribute values of stored records into runtime maps and arrays. Attached
 * behaviours are walked first, then the attributes of each one, and every value passes through
 * convert, which picks the conversion from the type string. Tables are followed recursively
 * through readMap, while lists are copied one level deep by readList. The lists are read front to
 * back with one read per pass, so a loop must not skip or repeat a read.
 */
#include "com/vantrel/io/AttributeValues.h"

#include "com/vantrel/behavior/BehaviorInstance.h"
#include "com/vantrel/io/jom/snippet/JomAttribute.h"
#include "com/vantrel/io/jom/snippet/JomAttributeDef.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "com/vantrel/io/jom/snippet/JomSnippet.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomListOf.h"

namespace com::vantrel::io {

using jom::snippet::JomMapElement;

std::shared_ptr<runtime::Map>
AttributeValues::readBehaviors(::jom::io::JomListOf<jom::snippet::JomSnippet>& snippets) {
    auto result = std::make_shared<runtime::Map>();
    const int count = snippets.length();
    for (int i = 0; i < count; ++i) {
        // The list steps forward here, before the enabled test, so a disabled use is passed over
        // without shifting the ones after it.
        auto& snippet = snippets.getNextObject();
        if (!snippet.getEnabled())
            continue;
        const int id = snippet.getId();
        auto values = readBehaviorProperties(snippet.getProperties());
        // The ID is the key, so when two enabled uses share ID 7, the later one takes the entry
        // "7".
        result->set(std::to_string(id), std::make_shared<behavior::BehaviorInstance>(id, std::move(values)));
    }
    return result;
}

std::shared_ptr<runtime::Map>
AttributeValues::readBehaviorProperties(::jom::io::JomListOf<jom::snippet::JomAttribute>& properties) {
    auto result = std::make_shared<runtime::Map>();
    const int count = properties.length();
    for (int i = 0; i < count; ++i) {
        auto& attribute = properties.getNextObject();
        result->set(std::to_string(attribute.getId()), readAttribute(attribute.getType(), attribute));
    }
    return result;
}

runtime::Dynamic AttributeValues::readAttribute(const std::string& type,
                                                const jom::snippet::JomAttribute& attribute) {
    return convert(type, attribute.getValue());
}

runtime::Dynamic AttributeValues::readAttributeDef(const std::string& type,
                                                   const jom::snippet::JomAttributeDef& attribute) {
    return convert(type, attribute.getDefaultValue());
}

// Shared by attached values and defaults, so both follow the same rules for each type string.
runtime::Dynamic AttributeValues::convert(const std::string& type, const runtime::Dynamic& stored) {
    // A value of the wrong kind for "list" or "map" counts as absent.
    if (type == "list")
        return readList(stored.objectAs<::jom::io::JomDynamicList>().get());
    if (type == "map")
        return readMap(asMapList(stored));
    return stored;
}

std::shared_ptr<runtime::Array> AttributeValues::readList(::jom::io::JomDynamicList* list) {
    if (!list)
        return nullptr;
    auto result = std::make_shared<runtime::Array>();
    const int count = list->length();
    result->reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        result->push_back(list->readObject());
    return result;
}

::jom::io::JomList* AttributeValues::asMapList(const runtime::Dynamic& value) {
    // Asks the list for its element view to tell a table from other lists; this check is what
    // makes the static_cast in readMap valid.
    auto* list = dynamic_cast<::jom::io::JomList*>(value.ifObject());
    return list && dynamic_cast<JomMapElement*>(&list->element()) ? list : nullptr;
}

// The list must hold JomMapElement entries, because the cast below does not check them. Outside
// callers leave depth at 0, and each nested table adds 1.
std::shared_ptr<runtime::Map> AttributeValues::readMap(::jom::io::JomList* list, int depth) {
    if (!list)
        return nullptr;
    // A table that holds itself, or nests without end, is refused rather than followed.
    ::jom::io::JomDynamicHelper::checkNesting(depth, list->getAddress());
    auto result = std::make_shared<runtime::Map>();
    const int count = list->length();
    for (int i = 0; i < count; ++i) {
        auto& element = static_cast<JomMapElement&>(list->getNextObject());
        runtime::Dynamic value = element.getValue();
        // The raw pointers found here refer to the object that value holds. The converted copy is
        // complete before it is assigned to value, so the source stays alive while it is read.
        if (auto* values = dynamic_cast<::jom::io::JomDynamicList*>(value.ifObject()))
            value = readList(values);
        else if (auto* table = asMapList(value))
            value = readMap(table, depth + 1);
        result->set(element.getKey(), std::move(value));
    }
    return result;
}

} // namespace com::vantrel::io
