#pragma once

#include <string>

namespace jom::core {

class JomType;

// One field of a record type: its name, its stored kind and its byte offset from the record's start.
class JomField {
public:
    JomField(std::string name, const JomType* type, int address);
    virtual ~JomField() = default;
    JomField(const JomField&) = delete;
    JomField& operator=(const JomField&) = delete;

    const std::string& getName() const { return m_name; }
    // A basic type, or the record type of an embedded record.
    const JomType* getType() const { return m_type; }
    int getAddress() const { return m_address; }
    // Offsets move only when a file's stored type information re-binds them.
    void setAddress(int address) { m_address = address; }
    virtual std::string toString() const;

protected:
    std::string m_name;
    const JomType* m_type;
    int m_address;
};

} // namespace jom::core
