#pragma once

#include "jom/core/ComposedType.h"

#include <string>
#include <unordered_map>

namespace jom::core::reflect {

class SubstituteField;

// A record type rebuilt from a file's stored type table: the file's name, size and fields. It has no view
// class, so asking it for a view throws.
class SubstituteType : public ComposedType {
public:
    SubstituteType(std::string name, std::string parentName,
                   std::vector<std::unique_ptr<SubstituteField>> fields, int size);

    const std::string& getParentName() const { return m_parentName; }
    // Links the parent (a record type only) and each field's type by name; names not in the map give none.
    void mapTypes(const std::unordered_map<std::string, const JomType*>& types);

private:
    std::string m_parentName;
};

} // namespace jom::core::reflect
