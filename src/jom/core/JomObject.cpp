/*
 * Holds a view's shared data source and position, and supplies the defaults: no type, which
 * throws, and no list fields, which answers null.
 */
#include "jom/core/JomObject.h"

#include "runtime/Error.h"

namespace jom::core {

JomObject::JomObject(std::shared_ptr<io::JomIO> data) : m_data(std::move(data)) {}

void JomObject::setAddress(int address) {
    m_address = address;
}

const JomType* JomObject::getJomType() const {
    throw runtime::TextError("Must override getJomType in JomObject subclasses");
}

io::JomListBase* JomObject::listNamed(std::string_view) {
    return nullptr;
}

} // namespace jom::core
