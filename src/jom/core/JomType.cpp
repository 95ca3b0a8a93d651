/*
 * Keeps a type's name and byte size; creating a view throws here, so a type that has views must
 * override createInstance, as ComposedType does.
 */
#include "jom/core/JomType.h"

#include "runtime/Error.h"

namespace jom::core {

JomType::JomType(std::string name, int size) : m_name(std::move(name)), m_size(size) {}

std::shared_ptr<JomObject> JomType::createInstance(const std::shared_ptr<io::JomIO>&) const {
    throw runtime::TextError("Can't create an instance of type " + m_name);
}

std::string JomType::toString() const {
    return "JomType [name=" + m_name + "]";
}

} // namespace jom::core
