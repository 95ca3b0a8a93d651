/*
 * Maps class names to ClassInfo records, which the map owns, and keeps raw pointers to the same
 * records in a second list, in registration order. Lookups go through find; get turns its null
 * into an error, and create builds on get. Both containers must change together, or names() would
 * follow a dangling pointer.
 */
#include "runtime/Registry.h"

#include "runtime/Error.h"

#include <stdexcept>

namespace runtime {

Registry& Registry::global() {
    static Registry registry;
    return registry;
}

ClassInfo& Registry::add(std::string name, ClassInfo::Factory factory, std::string_view parentName) {
    if (m_classes.contains(name))
        throw std::logic_error("class registered twice: " + name);
    // The parent is looked up before the new entry exists, so a class that names itself as parent
    // fails as unregistered.
    const ClassInfo* parent = nullptr;
    if (!parentName.empty()) {
        parent = find(parentName);
        if (!parent)
            throw std::logic_error("class " + name + " extends unregistered " + std::string(parentName));
    }
    auto info = std::make_unique<ClassInfo>(name, std::move(factory), parent);
    // Taken before the unique_ptr moves away; the record stays put on the heap, so pointers to it
    // survive a rehash.
    ClassInfo& added = *info;
    m_classes.emplace(std::move(name), std::move(info));
    m_order.push_back(&added);
    return added;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto found = m_classes.find(name);
    return found == m_classes.end() ? nullptr : found->second.get();
}

const ClassInfo& Registry::get(std::string_view name) const {
    const ClassInfo* info = find(name);
    if (!info)
        throw TextError("Unknown class: " + std::string(name));
    return *info;
}

std::shared_ptr<Object> Registry::create(std::string_view name, Args args) const {
    return get(name).create(args);
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> names;
    names.reserve(m_order.size());
    for (const ClassInfo* info : m_order)
        names.push_back(info->name());
    return names;
}

void Registry::remove(std::string_view name) {
    const auto found = m_classes.find(name);
    if (found == m_classes.end()) {
        return;
    }
    // Must come first, as the pointer is read from the entry erased next.
    std::erase(m_order, found->second.get());
    m_classes.erase(found);
}

void Registry::clear() {
    m_order.clear();
    m_classes.clear();
}

} // namespace runtime
