/*
 * Holds a class's fields, methods and statics as callables under their names, so code that has
 * only a name can read, write or call them. Registration goes through addTo, which fills one of
 * four separate tables, and look-ups go through findIn. Field and method searches climb the
 * m_parent chain and stop at the first match, while static searches stay in this class. The find
 * functions report a miss as null; the get, set and call functions turn it into a throw through
 * unknown.
 */
#include "runtime/ClassInfo.h"

#include "runtime/Error.h"

#include <stdexcept>

namespace runtime {
namespace {

// Files a member in both halves of a table: the vector remembers registration order, the map
// serves look-ups. Only the given table is tested, so a name that the parent also has is accepted
// and overrides the inherited member.
template <class Table, class Member>
void addTo(Table& table, std::string name, Member member, const std::string& className) {
    // Tested before either container changes, so a rejected duplicate leaves the table as it was.
    if (table.byName.contains(name))
        throw std::logic_error("class " + className + " registers '" + name + "' twice");
    // This copy must come first, because the next line moves the name away.
    table.order.push_back(name);
    table.byName.emplace(std::move(name), std::move(member));
}

// Points at the member inside the map instead of copying it. An unordered_map does not move its
// elements when it grows, so the pointer survives later registrations.
template <class Table>
auto findIn(const Table& table, std::string_view name) -> decltype(&table.byName.begin()->second) {
    auto found = table.byName.find(name);
    return found == table.byName.end() ? nullptr : &found->second;
}

} // namespace

// The parent is a plain pointer that this class does not own, so it must outlive this object.
ClassInfo::ClassInfo(std::string name, Factory factory, const ClassInfo* parent)
    : m_name(std::move(name)), m_factory(std::move(factory)), m_parent(parent) {}

bool ClassInfo::isA(std::string_view className) const {
    for (const ClassInfo* c = this; c; c = c->m_parent)
        if (c->m_name == className)
            return true;
    return false;
}

std::shared_ptr<Object> ClassInfo::create(Args args) const {
    if (!m_factory)
        throw TextError("Class " + m_name + " cannot be created");
    std::shared_ptr<Object> object = m_factory(args);
    if (!object)
        throw TextError("Class " + m_name + " made no instance");
    object->setClassInfo(this);
    return object;
}

void ClassInfo::addField(std::string name, Getter get, Setter set) {
    addTo(m_fields, std::move(name), Field{std::move(get), std::move(set)}, m_name);
}
void ClassInfo::addMethod(std::string name, Method method) {
    addTo(m_methods, std::move(name), std::move(method), m_name);
}
void ClassInfo::addStaticField(std::string name, StaticGetter get, StaticSetter set) {
    addTo(m_staticFields, std::move(name), StaticField{std::move(get), std::move(set)}, m_name);
}
void ClassInfo::addStaticMethod(std::string name, StaticMethod method) {
    addTo(m_staticMethods, std::move(name), std::move(method), m_name);
}

// The nearest class wins: the climb ends at the first table that has the name, whether or not that
// field can be written.
const ClassInfo::Field* ClassInfo::findField(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->m_parent)
        if (auto* found = findIn(c->m_fields, name))
            return found;
    return nullptr;
}
const ClassInfo::Method* ClassInfo::findMethod(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->m_parent)
        if (auto* found = findIn(c->m_methods, name))
            return found;
    return nullptr;
}
const ClassInfo::StaticField* ClassInfo::findStaticField(std::string_view name) const {
    return findIn(m_staticFields, name);
}
const ClassInfo::StaticMethod* ClassInfo::findStaticMethod(std::string_view name) const {
    return findIn(m_staticMethods, name);
}

void ClassInfo::unknown(const char* what, std::string_view name) const {
    throw TextError("Class " + m_name + " has no " + what + " '" + std::string(name) + "'");
}

bool ClassInfo::hasField(std::string_view name) const {
    return findField(name) != nullptr;
}
bool ClassInfo::hasMethod(std::string_view name) const {
    return findMethod(name) != nullptr;
}
bool ClassInfo::hasStaticField(std::string_view name) const {
    return findStaticField(name) != nullptr;
}
bool ClassInfo::hasStaticMethod(std::string_view name) const {
    return findStaticMethod(name) != nullptr;
}

Dynamic ClassInfo::getField(Object& object, std::string_view name) const {
    const Field* field = findField(name);
    // unknown throws and does not return, so the pointer is non-null from here on. The other
    // accessors rely on the same pattern.
    if (!field)
        unknown("field", name);
    return field->get(object);
}

void ClassInfo::setField(Object& object, std::string_view name, const Dynamic& value) const {
    const Field* field = findField(name);
    if (!field)
        unknown("field", name);
    // The search has already stopped at the nearest match, so a read-only field here hides a
    // writable parent field of the same name.
    if (!field->set)
        unknown("writable field", name);
    field->set(object, value);
}

Dynamic ClassInfo::callMethod(Object& object, std::string_view name, Args args) const {
    const Method* method = findMethod(name);
    if (!method)
        unknown("method", name);
    return (*method)(object, args);
}

Dynamic ClassInfo::getStatic(std::string_view name) const {
    const StaticField* field = findStaticField(name);
    if (!field)
        unknown("static field", name);
    return field->get();
}

void ClassInfo::setStatic(std::string_view name, const Dynamic& value) const {
    const StaticField* field = findStaticField(name);
    if (!field)
        unknown("static field", name);
    if (!field->set)
        unknown("writable static field", name);
    field->set(value);
}

Dynamic ClassInfo::callStatic(std::string_view name, Args args) const {
    const StaticMethod* method = findStaticMethod(name);
    if (!method)
        unknown("static method", name);
    return (*method)(args);
}

// An overriding name keeps the parent's position and is listed once. With x and y in the parent
// and y and z registered here, the result is x, y, z.
std::vector<std::string> ClassInfo::fieldNames() const {
    std::vector<std::string> names = m_parent ? m_parent->fieldNames() : std::vector<std::string>{};
    for (const auto& name : m_fields.order)
        if (!m_parent || !m_parent->hasField(name))
            names.push_back(name);
    return names;
}

std::vector<std::string> ClassInfo::methodNames() const {
    std::vector<std::string> names = m_parent ? m_parent->methodNames() : std::vector<std::string>{};
    for (const auto& name : m_methods.order)
        if (!m_parent || !m_parent->hasMethod(name))
            names.push_back(name);
    return names;
}

// Lists static fields before static methods. The two tables do not check each other, so a name
// registered in both appears twice.
std::vector<std::string> ClassInfo::staticNames() const {
    std::vector<std::string> names;
    for (const auto* table : {&m_staticFields.order, &m_staticMethods.order})
        for (const auto& name : *table)
            names.push_back(name);
    return names;
}

} // namespace runtime
