#pragma once

#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace runtime {

// The classes scripts can name, by full name ("scripts.ActorEvents_14"). Registration is explicit: each
// library has one function that adds its classes, called from start-up, so nothing depends on the order of
// static initialisation. A parent must be registered before the classes that extend it.
class Registry {
public:
    // The process-wide registry the engine looks classes up in.
    static Registry& global();

    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Adds a class; a duplicate name or an unregistered parent is a programming error (std::logic_error).
    ClassInfo& add(std::string name, ClassInfo::Factory factory, std::string_view parentName = {});

    // Adds the C++ class T. Without a factory, T is made from the argument list when it has such a
    // constructor, else with its default constructor, else it cannot be created.
    template <class T>
    ClassBuilder<T> define(std::string name, std::string_view parentName = {}) {
        return ClassBuilder<T>(add(std::move(name), defaultFactory<T>(), parentName));
    }
    template <class T, class F>
    requires std::is_invocable_v<const F&, Args> ClassBuilder<T> define(std::string name, F factory,
                                                                        std::string_view parentName = {}) {
        ClassInfo::Factory made = [factory](Args args) -> std::shared_ptr<Object> { return factory(args); };
        return ClassBuilder<T>(add(std::move(name), std::move(made), parentName));
    }

    // Null when unknown.
    const ClassInfo* find(std::string_view name) const;
    // Throws TextError "Unknown class: <name>" when unknown.
    const ClassInfo& get(std::string_view name) const;
    std::shared_ptr<Object> create(std::string_view name, Args args = {}) const;

    bool contains(std::string_view name) const { return find(name) != nullptr; }
    int size() const { return static_cast<int>(m_order.size()); }
    // In the order of registration.
    std::vector<std::string> names() const;
    // Forgets one class, so that a test host can leave it out or put a stand-in in its place. No other
    // class may derive from it, and nothing made from it may be reflected on afterwards.
    void remove(std::string_view name);
    // Forgets every class, for a full reload; objects made earlier must not be reflected on afterwards.
    void clear();

private:
    template <class T>
    static ClassInfo::Factory defaultFactory() {
        if constexpr (std::is_abstract_v<T>)
            return nullptr;
        else if constexpr (std::is_constructible_v<T, Args>)
            return [](Args args) -> std::shared_ptr<Object> { return std::make_shared<T>(args); };
        else if constexpr (std::is_default_constructible_v<T>)
            return [](Args) -> std::shared_ptr<Object> { return std::make_shared<T>(); };
        else
            return nullptr;
    }

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>, Hash, std::equal_to<>> m_classes;
    std::vector<const ClassInfo*> m_order;
};

} // namespace runtime
