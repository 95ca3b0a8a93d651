#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string_view>

namespace jom::io {
class JomIO;
class JomListBase;
} // namespace jom::io

namespace jom::core {

class JomType;

// Base of every record view and list view: a cursor that reads a file's bytes in place at an absolute
// address. Views are moved, never copied; the next move changes what every getter answers. A view is an
// engine object, so a dynamic value can hold one.
//
// A record view's list and embedded-record getters move a child view the record owns and hand it back:
// the same object each time, rewound. Its setters, list creators and allocateNew are the writing side:
// they work over a writer and throw over the reader.
class JomObject : public runtime::Object {
public:
    explicit JomObject(std::shared_ptr<io::JomIO> data);
    ~JomObject() override = default;
    JomObject(const JomObject&) = delete;
    JomObject& operator=(const JomObject&) = delete;

    const std::shared_ptr<io::JomIO>& getJom() const { return m_data; }
    int getAddress() const { return m_address; }
    // Moves the view; nothing is read, and a record's child views move only with their getters.
    virtual void setAddress(int address);
    // Every record class returns its type; list views and bare objects throw.
    virtual const JomType* getJomType() const;
    // The cached list view of a list field, own or inherited, where it stands; null for a name that is no
    // list field. Generic tools (writers, dumps) learn a list field's element type from it.
    virtual io::JomListBase* listNamed(std::string_view field);

protected:
    std::shared_ptr<io::JomIO> m_data;
    int m_address = 0;
};

} // namespace jom::core
