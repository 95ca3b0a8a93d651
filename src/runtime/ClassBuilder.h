#pragma once

#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace runtime {

// Registers the members of one C++ class T on its ClassInfo from member pointers and lambdas:
//   registry.define<Ship>("game.Ship")
//       .field("speed", &Ship::speed)                  // int, double, bool, std::string, Dynamic, shared_ptr
//       .method("fire", &Ship::fire)                   // typed parameters, converted from the arguments
//       .method("raw", [](Ship& s, Args args) { ... }) // or the argument list itself
//       .staticMethod("make", &Ship::make);
// A missing argument arrives as null, so a missing number counts as 0. A value of the wrong class given to an
// object field or parameter arrives as null.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

    ClassInfo& info() const { return m_info; }

    template <class F>
    ClassBuilder& field(std::string name, F T::*member) {
        m_info.addField(
            std::move(name), [member, cls = &m_info](Object& o) { return Dynamic(self(o, cls).*member); },
            [member, cls = &m_info](Object& o, const Dynamic& v) { self(o, cls).*member = v.as<F>(); });
        return *this;
    }

    // A read-only field.
    template <class F>
    ClassBuilder& constant(std::string name, F T::*member) {
        m_info.addField(
            std::move(name), [member, cls = &m_info](Object& o) { return Dynamic(self(o, cls).*member); },
            nullptr);
        return *this;
    }

    // A field made of a getter (T&) -> value and a setter (T&, value), each a member function or a callable.
    template <class Get, class Set>
    ClassBuilder& property(std::string name, Get get, Set set) {
        m_info.addField(
            std::move(name), [get, cls = &m_info](Object& o) { return call(get, self(o, cls), Args{}); },
            [set, cls = &m_info](Object& o, const Dynamic& v) { call(set, self(o, cls), Args(&v, 1)); });
        return *this;
    }

    // A read-only field made of a getter alone.
    template <class Get>
    ClassBuilder& property(std::string name, Get get) {
        m_info.addField(
            std::move(name), [get, cls = &m_info](Object& o) { return call(get, self(o, cls), Args{}); },
            nullptr);
        return *this;
    }

    template <class Fn>
    ClassBuilder& method(std::string name, Fn fn) {
        m_info.addMethod(std::move(name),
                         [fn, cls = &m_info](Object& o, Args args) { return call(fn, self(o, cls), args); });
        return *this;
    }

    template <class F>
    ClassBuilder& staticField(std::string name, F* variable) {
        m_info.addStaticField(
            std::move(name), [variable] { return Dynamic(*variable); },
            [variable](const Dynamic& v) { *variable = v.as<F>(); });
        return *this;
    }

    // A plain function or a callable, with typed parameters or taking Args.
    template <class Fn>
    ClassBuilder& staticMethod(std::string name, Fn fn) {
        m_info.addStaticMethod(std::move(name), [fn](Args args) { return callFree(fn, args); });
        return *this;
    }

private:
    // The object a member is used on must be of the class that registered it (or derived from it).
    static T& self(Object& object, const ClassInfo* info) {
        // Most calls reach an object of exactly the registering class: a type comparison then stands in
        // for the much dearer cast.
        if constexpr (std::is_polymorphic_v<T> && !std::is_abstract_v<T>) {
            if (typeid(object) == typeid(T))
                return static_cast<T&>(object);
        }
        T* typed = dynamic_cast<T*>(&object);
        if (!typed)
            throw TextError("Invalid Cast: " + object.className() + " used as " + info->name());
        return *typed;
    }

    template <class A>
    static A argument(Args args, std::size_t index) {
        if constexpr (std::is_same_v<A, Dynamic>)
            return index < args.size() ? args[index] : Dynamic();
        else
            return index < args.size() ? args[index].as<A>() : Dynamic().as<A>();
    }

    template <class R>
    static Dynamic result(auto&& invoke) {
        if constexpr (std::is_void_v<R>) {
            invoke();
            return Dynamic();
        } else {
            return Dynamic(invoke());
        }
    }

    template <class R, class... P, std::size_t... I>
    static Dynamic callMember(R (T::*fn)(P...), T& target, Args args, std::index_sequence<I...>) {
        return result<R>([&]() -> R { return (target.*fn)(argument<std::decay_t<P>>(args, I)...); });
    }
    template <class R, class... P, std::size_t... I>
    static Dynamic callMember(R (T::*fn)(P...) const, T& target, Args args, std::index_sequence<I...>) {
        return result<R>([&]() -> R { return (target.*fn)(argument<std::decay_t<P>>(args, I)...); });
    }

    template <class R, class... P>
    static Dynamic call(R (T::*fn)(P...), T& target, Args args) {
        if constexpr (sizeof...(P) == 1 && (std::is_same_v<std::decay_t<P>, Args> && ...))
            return result<R>([&]() -> R { return (target.*fn)(args); });
        else
            return callMember(fn, target, args, std::index_sequence_for<P...>{});
    }
    template <class R, class... P>
    static Dynamic call(R (T::*fn)(P...) const, T& target, Args args) {
        if constexpr (sizeof...(P) == 1 && (std::is_same_v<std::decay_t<P>, Args> && ...))
            return result<R>([&]() -> R { return (target.*fn)(args); });
        else
            return callMember(fn, target, args, std::index_sequence_for<P...>{});
    }
    // Callables: (T&, Args), (T&, one value) for property setters, or (T&) for getters.
    template <class Fn>
    requires(!std::is_member_function_pointer_v<Fn>) static Dynamic call(const Fn& fn, T& target, Args args) {
        if constexpr (std::is_invocable_v<const Fn&, T&, Args>) {
            using R = std::invoke_result_t<const Fn&, T&, Args>;
            return result<R>([&]() -> R { return fn(target, args); });
        } else if constexpr (std::is_invocable_v<const Fn&, T&>) {
            using R = std::invoke_result_t<const Fn&, T&>;
            return result<R>([&]() -> R { return fn(target); });
        } else {
            return callWithValue(fn, target, args, &Fn::operator());
        }
    }
    template <class Fn, class C, class R, class V>
    static Dynamic callWithValue(const Fn& fn, T& target, Args args, R (C::*)(T&, V) const) {
        return result<R>([&]() -> R { return fn(target, argument<std::decay_t<V>>(args, 0)); });
    }

    template <class R, class... P, std::size_t... I>
    static Dynamic callFreeTyped(R (*fn)(P...), Args args, std::index_sequence<I...>) {
        return result<R>([&]() -> R { return fn(argument<std::decay_t<P>>(args, I)...); });
    }
    template <class R, class... P>
    static Dynamic callFree(R (*fn)(P...), Args args) {
        if constexpr (sizeof...(P) == 1 && (std::is_same_v<std::decay_t<P>, Args> && ...))
            return result<R>([&]() -> R { return fn(args); });
        else
            return callFreeTyped(fn, args, std::index_sequence_for<P...>{});
    }
    template <class Fn>
    requires(!std::is_pointer_v<Fn>) static Dynamic callFree(const Fn& fn, Args args) {
        using R = std::invoke_result_t<const Fn&, Args>;
        return result<R>([&]() -> R { return fn(args); });
    }

    ClassInfo& m_info;
};

} // namespace runtime
