/*
 * Turns stored type data into a record type in two steps. The constructor takes the name, size and
 * fields; mapTypes resolves the names later, once every type they may refer to is in the map.
 */
#include "jom/core/reflect/SubstituteType.h"

#include "jom/core/reflect/SubstituteField.h"

namespace jom::core::reflect {

SubstituteType::SubstituteType(std::string name, std::string parentName,
                               std::vector<std::unique_ptr<SubstituteField>> fields, int size)
    : ComposedType(std::move(name)), m_parentName(std::move(parentName)) {
    m_size = size;
    for (auto& field : fields)
        m_fields.push_back(std::move(field));
}

void SubstituteType::mapTypes(const std::unordered_map<std::string, const JomType*>& types) {
    auto parent = types.find(m_parentName);
    m_parent = parent == types.end() ? nullptr : dynamic_cast<const ComposedType*>(parent->second);
    for (auto& field : m_fields) {
        // The unchecked cast holds because the constructor fills m_fields only from
        // SubstituteField objects.
        auto& substitute = static_cast<SubstituteField&>(*field);
        auto type = types.find(substitute.getTypeName());
        substitute.setType(type == types.end() ? nullptr : type->second);
    }
}

} // namespace jom::core::reflect
