#pragma once

#include <memory>
#include <string>

namespace runtime {

class ClassInfo;

// The base of every engine object a script can hold in a Dynamic (actors, behaviours, regions, sounds, ...).
// Always owned through std::shared_ptr, so a stale reference held by a script stays safe.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // The full class name scripts see ("scripts.ActorEvents_14"); by default the reflected class's name.
    virtual std::string className() const;
    // The text form: what printing the object gives, and what a text is compared with. Defaults to the class
    // name.
    virtual std::string toString() const;

    // The reflected class this object was created as, or null for an object made outside the registry.
    const ClassInfo* classInfo() const { return m_classInfo; }
    void setClassInfo(const ClassInfo* info) { m_classInfo = info; }

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;

private:
    const ClassInfo* m_classInfo = nullptr;
};

} // namespace runtime
