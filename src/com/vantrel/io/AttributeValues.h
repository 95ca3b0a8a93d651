#pragma once

#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace jom::io {
class JomDynamicList;
class JomList;
template <class T>
class JomListOf;
} // namespace jom::io
namespace com::vantrel::io::jom::snippet {
class JomAttribute;
class JomAttributeDef;
class JomSnippet;
} // namespace com::vantrel::io::jom::snippet

namespace com::vantrel::io {

// Turns stored attribute values into plain values, and a list of attached behaviours into a table of
// BehaviorInstance objects. Everything returned is new; nested lists inside a list stay views.
class AttributeValues {
public:
    // Behaviour ID in decimal to a BehaviorInstance object; disabled uses are left out.
    static std::shared_ptr<runtime::Map>
    readBehaviors(::jom::io::JomListOf<jom::snippet::JomSnippet>& snippets);
    // Attribute ID in decimal to its value.
    static std::shared_ptr<runtime::Map>
    readBehaviorProperties(::jom::io::JomListOf<jom::snippet::JomAttribute>& properties);
    // "list" and "map" (exactly) convert the stored value; any other type keeps it as stored.
    static runtime::Dynamic readAttribute(const std::string& type,
                                          const jom::snippet::JomAttribute& attribute);
    static runtime::Dynamic readAttributeDef(const std::string& type,
                                             const jom::snippet::JomAttributeDef& attribute);
    // Null for none; the elements as stored.
    static std::shared_ptr<runtime::Array> readList(::jom::io::JomDynamicList* list);
    // Null for none; nested tables are converted to any depth, up to the reader's nesting limit.
    static std::shared_ptr<runtime::Map> readMap(::jom::io::JomList* list, int depth = 0);

private:
    static runtime::Dynamic convert(const std::string& type, const runtime::Dynamic& stored);
    // The value as a list of map elements, or null.
    static ::jom::io::JomList* asMapList(const runtime::Dynamic& value);
};

} // namespace com::vantrel::io
