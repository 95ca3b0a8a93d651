/*
 * Builds a field whose type is known only by name: the base gets a null type, which stands until
 * setType supplies the linked one.
 */
#include "jom/core/reflect/SubstituteField.h"

namespace jom::core::reflect {

SubstituteField::SubstituteField(std::string name, std::string typeName, int address)
    : JomField(std::move(name), nullptr, address), m_typeName(std::move(typeName)) {}

std::string SubstituteField::toString() const {
    return "JomField [name=" + m_name + ", typeName=" + m_typeName +
           ", address=" + std::to_string(m_address) + "]";
}

} // namespace jom::core::reflect
