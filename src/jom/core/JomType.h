#pragma once

#include <memory>
#include <string>

namespace jom::io {
class JomIO;
} // namespace jom::io

namespace jom::core {

class JomObject;

// A kind of stored value: a name and the bytes one value takes in a file. Descriptors are made once,
// shared by every reader and view, and compared by identity.
class JomType {
public:
    JomType(std::string name, int size);
    virtual ~JomType() = default;
    JomType(const JomType&) = delete;
    JomType& operator=(const JomType&) = delete;

    const std::string& getName() const { return m_name; }
    int getSize() const { return m_size; }

    // A new, unpositioned record view of this type; a basic type has none and throws.
    virtual std::shared_ptr<JomObject> createInstance(const std::shared_ptr<io::JomIO>& io) const;
    virtual std::string toString() const;

protected:
    std::string m_name;
    int m_size;
};

} // namespace jom::core
