/*
 * Ties a name and a type, held by plain pointer and not owned, to a byte offset; toString accepts
 * a null type.
 */
#include "jom/core/JomField.h"

#include "jom/core/JomType.h"

namespace jom::core {

JomField::JomField(std::string name, const JomType* type, int address)
    : m_name(std::move(name)), m_type(type), m_address(address) {}

std::string JomField::toString() const {
    return "JomField [name=" + m_name + ", type=" + (m_type ? m_type->getName() : "none") +
           ", address=" + std::to_string(m_address) + "]";
}

} // namespace jom::core
