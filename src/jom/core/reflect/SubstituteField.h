#pragma once

#include "jom/core/JomField.h"

namespace jom::core::reflect {

// A field rebuilt from a file's stored type table; its type is found by name when the types are linked.
class SubstituteField : public JomField {
public:
    SubstituteField(std::string name, std::string typeName, int address);

    const std::string& getTypeName() const { return m_typeName; }
    void setType(const JomType* type) { m_type = type; }
    std::string toString() const override;

private:
    std::string m_typeName;
};

} // namespace jom::core::reflect
