/*
 * Builds the two-way mapping between types and their codes: a vector gives code to type, a map
 * gives type to code. Both are filled together by build, which starts from one shared list of
 * basic types and lets a schema append its own, so the two agree after each build.
 */
#include "jom/io/JomTypedefSet.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomTypes.h"
#include "jom/io/header/JomFieldInfo.h"
#include "jom/io/header/JomHeader.h"
#include "jom/io/header/JomTypeInfo.h"

namespace jom::io {

using core::JomType;
using core::JomTypes;

JomTypedefSet::JomTypedefSet() {
    build();
}

const std::vector<const JomType*>& JomTypedefSet::basicTypes() {
    // Runs once, on the first call. The three initializeType calls come before the header types'
    // static pointers are read, because the vector copies the pointers as they are at that moment.
    static const std::vector<const JomType*> types = [] {
        header::JomHeader::initializeType();
        header::JomTypeInfo::initializeType();
        header::JomFieldInfo::initializeType();
        const JomType* header = header::JomHeader::JOM_HEADER;
        const JomType* typeInfo = header::JomTypeInfo::JOM_TYPE_INFO;
        const JomType* fieldInfo = header::JomFieldInfo::JOM_FIELD_INFO;
        return std::vector<const JomType*>{JomTypes::BOOLEAN(),
                                           JomTypes::INTEGER(),
                                           JomTypes::FLOAT(),
                                           JomTypes::STRING(),
                                           JomTypes::LIST(),
                                           JomTypes::DYNAMIC(),
                                           header,
                                           typeInfo,
                                           fieldInfo};
    }();
    return types;
}

void JomTypedefSet::build() {
    // Assignment drops what an earlier build appended, so the second run from a schema's
    // constructor doesn't number its types twice.
    m_types = basicTypes();
    m_typecodes.clear();
    addTypes();
    // A type appended twice keeps the later code.
    for (int code = 0; code < static_cast<int>(m_types.size()); ++code)
        m_typecodes[m_types[static_cast<std::size_t>(code)]] = code;
}

int JomTypedefSet::getTypecode(const JomType* type) const {
    auto found = m_typecodes.find(type);
    // 0 is also BOOLEAN's code; hasType tells the two cases apart.
    return found == m_typecodes.end() ? 0 : found->second;
}

const JomType* JomTypedefSet::getType(int code) const {
    if (code < 0 || code >= static_cast<int>(m_types.size()))
        return nullptr;
    return m_types[static_cast<std::size_t>(code)];
}

} // namespace jom::io
