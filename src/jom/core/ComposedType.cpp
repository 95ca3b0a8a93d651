#include "jom/core/ComposedType.h"

#include "jom/core/JomField.h"
#include "jom/core/JomObject.h"

#include <stdexcept>

namespace jom::core {

namespace {

// Record types are shared by every reader for the whole run; they are freed only at exit.
std::vector<std::unique_ptr<ComposedType>>& registry() {
    static std::vector<std::unique_ptr<ComposedType>> types;
    return types;
}

} // namespace

ComposedType::ComposedType(std::string name) : JomType(std::move(name), 0) {}

ComposedType::~ComposedType() = default;

ComposedType* ComposedType::create(std::string name) {
    registry().push_back(std::make_unique<ComposedType>(std::move(name)));
    return registry().back().get();
}

void ComposedType::inherit(const ComposedType* parent) {
    m_parent = parent;
    m_size = parent ? parent->getSize() : 0;
}

JomField* ComposedType::createField(std::string name, const JomType* type) {
    // An embedded record type must be built before the types that embed it.
    if (!type)
        throw std::logic_error("jom: field '" + name + "' of " + m_name + " has a type not built yet");
    m_fields.push_back(std::make_unique<JomField>(std::move(name), type, m_size));
    m_size += type->getSize();
    return m_fields.back().get();
}

std::shared_ptr<JomObject> ComposedType::createInstance(const std::shared_ptr<io::JomIO>& io) const {
    if (!m_instantiator)
        return JomType::createInstance(io);
    return m_instantiator(io);
}

} // namespace jom::core
