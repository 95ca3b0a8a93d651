#pragma once

#include "runtime/Dynamic.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace runtime {

// One reflected class: its full name, a factory, and its fields, methods and statics by name. A class may
// extend another registered class, whose fields and methods it inherits (its own win); statics are not
// inherited. Every failed look-up throws a TextError that names the class and the member.
class ClassInfo {
public:
    using Factory = std::function<std::shared_ptr<Object>(Args)>;
    using Getter = std::function<Dynamic(Object&)>;
    using Setter = std::function<void(Object&, const Dynamic&)>;
    using Method = std::function<Dynamic(Object&, Args)>;
    using StaticGetter = std::function<Dynamic()>;
    using StaticSetter = std::function<void(const Dynamic&)>;
    using StaticMethod = std::function<Dynamic(Args)>;

    // An empty factory makes a class that cannot be created (a base only).
    ClassInfo(std::string name, Factory factory, const ClassInfo* parent = nullptr);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& name() const { return m_name; }
    const ClassInfo* parent() const { return m_parent; }
    // Whether this class is the named one or extends it.
    bool isA(std::string_view className) const;

    // A new instance made by the factory with the arguments; it knows this class afterwards.
    std::shared_ptr<Object> create(Args args = {}) const;

    // --- Registration (a field without a setter is read-only) ---
    void addField(std::string name, Getter get, Setter set);
    void addMethod(std::string name, Method method);
    void addStaticField(std::string name, StaticGetter get, StaticSetter set);
    void addStaticMethod(std::string name, StaticMethod method);

    // --- Use by name: own fields and methods first, then the parent's ---
    bool hasField(std::string_view name) const;
    bool hasMethod(std::string_view name) const;
    // The method itself, for callers that call one name many times; null when unknown. Stays valid
    // while the class is registered.
    const Method* findMethod(std::string_view name) const;
    bool hasStaticField(std::string_view name) const;
    bool hasStaticMethod(std::string_view name) const;
    Dynamic getField(Object& object, std::string_view name) const;
    void setField(Object& object, std::string_view name, const Dynamic& value) const;
    Dynamic callMethod(Object& object, std::string_view name, Args args) const;
    Dynamic getStatic(std::string_view name) const;
    void setStatic(std::string_view name, const Dynamic& value) const;
    Dynamic callStatic(std::string_view name, Args args) const;

    // Inherited members first, each class's in the order of registration.
    std::vector<std::string> fieldNames() const;
    std::vector<std::string> methodNames() const;
    std::vector<std::string> staticNames() const;

private:
    template <class Member>
    struct Table {
        struct Hash {
            using is_transparent = void;
            std::size_t operator()(std::string_view key) const noexcept {
                return std::hash<std::string_view>{}(key);
            }
        };
        std::vector<std::string> order;
        std::unordered_map<std::string, Member, Hash, std::equal_to<>> byName;
    };
    struct Field {
        Getter get;
        Setter set;
    };
    struct StaticField {
        StaticGetter get;
        StaticSetter set;
    };

    const Field* findField(std::string_view name) const;
    const StaticField* findStaticField(std::string_view name) const;
    const StaticMethod* findStaticMethod(std::string_view name) const;
    [[noreturn]] void unknown(const char* what, std::string_view name) const;

    std::string m_name;
    Factory m_factory;
    const ClassInfo* m_parent;
    Table<Field> m_fields;
    Table<Method> m_methods;
    Table<StaticField> m_staticFields;
    Table<StaticMethod> m_staticMethods;
};

} // namespace runtime
