#pragma once

#include <unordered_map>
#include <vector>

namespace jom::core {
class JomType;
} // namespace jom::core

namespace jom::io {

// A numbering of types: a type's index in the set is its type code in a file. Every set starts with
// the six basic types and the three header record types (codes 0 to 8); a schema appends its own.
class JomTypedefSet {
public:
    JomTypedefSet();
    virtual ~JomTypedefSet() = default;
    JomTypedefSet(const JomTypedefSet&) = delete;
    JomTypedefSet& operator=(const JomTypedefSet&) = delete;

    // BOOLEAN, INTEGER, FLOAT, STRING, LIST, DYNAMIC, JOM_HEADER, JOM_TYPE_INFO, JOM_FIELD_INFO.
    static const std::vector<const core::JomType*>& basicTypes();

    const std::vector<const core::JomType*>& getTypes() const { return m_types; }
    // The type's code; 0 for a type that is not in the set.
    int getTypecode(const core::JomType* type) const;
    bool hasType(const core::JomType* type) const { return m_typecodes.count(type) != 0; }
    // Null for a code outside the set.
    const core::JomType* getType(int code) const;
    // The hash a file's header must carry to be read with this set.
    virtual int getHash() const { return 0; }

protected:
    // Appends the schema's record types to m_types in the order that fixes their codes.
    virtual void addTypes() {}
    // Numbers the set anew: basic types, addTypes, then codes by index. A schema's constructor calls it,
    // so that its own addTypes runs (the base constructor cannot reach it).
    void build();

    std::vector<const core::JomType*> m_types;
    std::unordered_map<const core::JomType*, int> m_typecodes;
};

} // namespace jom::io
