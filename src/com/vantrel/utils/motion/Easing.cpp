/*
 * Gives each easing curve a shared constant object, a typed static pointer in Easing, and a name
 * for reading or replacing that pointer at run time. The pointers start at the built-in objects
 * and are the state that changes; the slot table holds only a name and two small functions per
 * pointer. A call by name scans the table, then loads or stores through the slot it finds, so
 * direct assignments to a pointer show up there too. A new curve needs an entry in all three lists
 * and a larger array size wherever 45 appears.
 */
#include "com/vantrel/utils/motion/Easing.h"

#include "com/vantrel/utils/motion/BackIn.h"
#include "com/vantrel/utils/motion/BackInOut.h"
#include "com/vantrel/utils/motion/BackOut.h"
#include "com/vantrel/utils/motion/BackOutIn.h"
#include "com/vantrel/utils/motion/BounceIn.h"
#include "com/vantrel/utils/motion/BounceInOut.h"
#include "com/vantrel/utils/motion/BounceOut.h"
#include "com/vantrel/utils/motion/BounceOutIn.h"
#include "com/vantrel/utils/motion/CircIn.h"
#include "com/vantrel/utils/motion/CircInOut.h"
#include "com/vantrel/utils/motion/CircOut.h"
#include "com/vantrel/utils/motion/CircOutIn.h"
#include "com/vantrel/utils/motion/CubicIn.h"
#include "com/vantrel/utils/motion/CubicInOut.h"
#include "com/vantrel/utils/motion/CubicOut.h"
#include "com/vantrel/utils/motion/CubicOutIn.h"
#include "com/vantrel/utils/motion/ElasticIn.h"
#include "com/vantrel/utils/motion/ElasticInOut.h"
#include "com/vantrel/utils/motion/ElasticOut.h"
#include "com/vantrel/utils/motion/ElasticOutIn.h"
#include "com/vantrel/utils/motion/ExpoIn.h"
#include "com/vantrel/utils/motion/ExpoInOut.h"
#include "com/vantrel/utils/motion/ExpoOut.h"
#include "com/vantrel/utils/motion/ExpoOutIn.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/QuadIn.h"
#include "com/vantrel/utils/motion/QuadInOut.h"
#include "com/vantrel/utils/motion/QuadOut.h"
#include "com/vantrel/utils/motion/QuadOutIn.h"
#include "com/vantrel/utils/motion/QuartIn.h"
#include "com/vantrel/utils/motion/QuartInOut.h"
#include "com/vantrel/utils/motion/QuartOut.h"
#include "com/vantrel/utils/motion/QuartOutIn.h"
#include "com/vantrel/utils/motion/QuintIn.h"
#include "com/vantrel/utils/motion/QuintInOut.h"
#include "com/vantrel/utils/motion/QuintOut.h"
#include "com/vantrel/utils/motion/QuintOutIn.h"
#include "com/vantrel/utils/motion/SineIn.h"
#include "com/vantrel/utils/motion/SineInOut.h"
#include "com/vantrel/utils/motion/SineOut.h"
#include "com/vantrel/utils/motion/SineOutIn.h"
#include "com/vantrel/utils/motion/WarpIn.h"
#include "com/vantrel/utils/motion/WarpInOut.h"
#include "com/vantrel/utils/motion/WarpOut.h"
#include "com/vantrel/utils/motion/WarpOutIn.h"

namespace com::vantrel::utils::motion {

namespace {

// Constant-initialised, so the table is usable from any other static initialiser.
constinit const Linear linearCurve;
// With constinit, a curve whose constructor cannot run at compile time stops the build instead of
// quietly becoming a run-time initialisation.
constinit const SineIn sineInCurve;
constinit const SineOut sineOutCurve;
constinit const SineInOut sineInOutCurve;
constinit const SineOutIn sineOutInCurve;
constinit const QuadIn quadInCurve;
constinit const QuadOut quadOutCurve;
constinit const QuadInOut quadInOutCurve;
constinit const QuadOutIn quadOutInCurve;
// The four variants differ in where they are steep. At t = 0.5 CubicIn gives 0.125 and CubicOut
// 0.875, while CubicInOut and CubicOutIn both give 0.5.
constinit const CubicIn cubicInCurve;
constinit const CubicOut cubicOutCurve;
constinit const CubicInOut cubicInOutCurve;
constinit const CubicOutIn cubicOutInCurve;
constinit const QuartIn quartInCurve;
constinit const QuartOut quartOutCurve;
constinit const QuartInOut quartInOutCurve;
constinit const QuartOutIn quartOutInCurve;
constinit const QuintIn quintInCurve;
constinit const QuintOut quintOutCurve;
constinit const QuintInOut quintInOutCurve;
constinit const QuintOutIn quintOutInCurve;
constinit const ExpoIn expoInCurve;
constinit const ExpoOut expoOutCurve;
constinit const ExpoInOut expoInOutCurve;
constinit const ExpoOutIn expoOutInCurve;
// These differ outside 0..1: CircIn and CircOut fall to 0 beyond their ranges, CircInOut gives
// 0.5, and CircOutIn holds 0 below and 1 above. They are not interchangeable for a caller whose t
// runs past the end.
constinit const CircIn circInCurve;
constinit const CircOut circOutCurve;
constinit const CircInOut circInOutCurve;
constinit const CircOutIn circOutInCurve;
constinit const BounceIn bounceInCurve;
constinit const BounceOut bounceOutCurve;
constinit const BounceInOut bounceInOutCurve;
constinit const BounceOutIn bounceOutInCurve;
// Results may leave 0..1 here: BackIn goes below 0, BackOut above 1, and BackInOut does both. A
// caller that needs a bounded value must limit it itself.
constinit const BackIn backInCurve;
constinit const BackOut backOutCurve;
constinit const BackInOut backInOutCurve;
constinit const BackOutIn backOutInCurve;
constinit const ElasticIn elasticInCurve;
constinit const ElasticOut elasticOutCurve;
constinit const ElasticInOut elasticInOutCurve;
constinit const ElasticOutIn elasticOutInCurve;
// Out stands before In for this family, unlike the others; the pointer list and the slot table
// keep the same order.
constinit const WarpOut warpOutCurve;
constinit const WarpIn warpInCurve;
constinit const WarpInOut warpInOutCurve;
constinit const WarpOutIn warpOutInCurve;

// Links a name to one static pointer of Easing. The pointers have different types, so a plain
// address could not be held in one table; the two functions hide the type behind EasingFunction.
struct Slot {
    // Views a string literal, which lives as long as the program, so copies of the view stay valid
    // too.
    std::string_view name;
    // Replaces the pointer after a checked downcast. The slot keeps the address only; it neither
    // copies nor owns the curve.
    void (*store)(const EasingFunction*);
    // Reads the pointer at the time of the call, so a replacement is seen at once and nothing is
    // cached.
    const EasingFunction* (*load)();
};

// Defined in the later unnamed namespace block; such blocks in one source file are the same
// namespace, so both declarations name one function.
const Slot* findSlot(std::string_view name);

} // namespace

// The addresses of static objects are constant expressions, so these pointers are already set
// before any run-time initialiser reads them. The pointers themselves are not const: only the
// curves they lead to are.
const Linear* Easing::linear = &linearCurve;
const SineIn* Easing::sineIn = &sineInCurve;
const SineOut* Easing::sineOut = &sineOutCurve;
const SineInOut* Easing::sineInOut = &sineInOutCurve;
const SineOutIn* Easing::sineOutIn = &sineOutInCurve;
const QuadIn* Easing::quadIn = &quadInCurve;
const QuadOut* Easing::quadOut = &quadOutCurve;
const QuadInOut* Easing::quadInOut = &quadInOutCurve;
const QuadOutIn* Easing::quadOutIn = &quadOutInCurve;
// Each pointer has the type of its own curve class, so a direct assignment of a CubicOut to
// cubicIn is refused by the compiler. An assignment by name has only the base type to go on and is
// checked when it runs.
const CubicIn* Easing::cubicIn = &cubicInCurve;
const CubicOut* Easing::cubicOut = &cubicOutCurve;
const CubicInOut* Easing::cubicInOut = &cubicInOutCurve;
const CubicOutIn* Easing::cubicOutIn = &cubicOutInCurve;
const QuartIn* Easing::quartIn = &quartInCurve;
const QuartOut* Easing::quartOut = &quartOutCurve;
const QuartInOut* Easing::quartInOut = &quartInOutCurve;
const QuartOutIn* Easing::quartOutIn = &quartOutInCurve;
const QuintIn* Easing::quintIn = &quintInCurve;
const QuintOut* Easing::quintOut = &quintOutCurve;
const QuintInOut* Easing::quintInOut = &quintInOutCurve;
const QuintOutIn* Easing::quintOutIn = &quintOutInCurve;
const ExpoIn* Easing::expoIn = &expoInCurve;
const ExpoOut* Easing::expoOut = &expoOutCurve;
const ExpoInOut* Easing::expoInOut = &expoInOutCurve;
const ExpoOutIn* Easing::expoOutIn = &expoOutInCurve;
const CircIn* Easing::circIn = &circInCurve;
const CircOut* Easing::circOut = &circOutCurve;
const CircInOut* Easing::circInOut = &circInOutCurve;
const CircOutIn* Easing::circOutIn = &circOutInCurve;
const BounceIn* Easing::bounceIn = &bounceInCurve;
const BounceOut* Easing::bounceOut = &bounceOutCurve;
const BounceInOut* Easing::bounceInOut = &bounceInOutCurve;
const BounceOutIn* Easing::bounceOutIn = &bounceOutInCurve;
const BackIn* Easing::backIn = &backInCurve;
const BackOut* Easing::backOut = &backOutCurve;
const BackInOut* Easing::backInOut = &backInOutCurve;
const BackOutIn* Easing::backOutIn = &backOutInCurve;
const ElasticIn* Easing::elasticIn = &elasticInCurve;
const ElasticOut* Easing::elasticOut = &elasticOutCurve;
const ElasticInOut* Easing::elasticInOut = &elasticInOutCurve;
const ElasticOutIn* Easing::elasticOutIn = &elasticOutInCurve;
// The initial targets are the objects above; once a pointer is replaced, nothing here records the
// earlier one, so a caller that wants to restore it should read it first.
const WarpOut* Easing::warpOut = &warpOutCurve;
const WarpIn* Easing::warpIn = &warpInCurve;
const WarpInOut* Easing::warpInOut = &warpInOutCurve;
const WarpOutIn* Easing::warpOutIn = &warpOutInCurve;

namespace {

// One entry per pointer, in the order names() reports: linear at index 0, sineIn at 1, backIn at
// 33, warpOutIn at 44. The dynamic_cast gives null for a curve of another class, so storing a
// BackOut under "backIn" leaves Easing::backIn null. The static_cast in each load gives the lambda
// the exact return type the function pointer needs, and a null pointer stays null through it. The
// array size must match the entries: a surplus slot would have a blank name and null functions.
// Name and both lambdas must refer to the same pointer, since the compiler does not compare them.
const std::array<Slot, 45> slots{{
    {"linear", [](const EasingFunction* c) { Easing::linear = dynamic_cast<const Linear*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::linear); }},
    {"sineIn", [](const EasingFunction* c) { Easing::sineIn = dynamic_cast<const SineIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::sineIn); }},
    {"sineOut", [](const EasingFunction* c) { Easing::sineOut = dynamic_cast<const SineOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::sineOut); }},
    {"sineInOut", [](const EasingFunction* c) { Easing::sineInOut = dynamic_cast<const SineInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::sineInOut); }},
    {"sineOutIn", [](const EasingFunction* c) { Easing::sineOutIn = dynamic_cast<const SineOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::sineOutIn); }},
    {"quadIn", [](const EasingFunction* c) { Easing::quadIn = dynamic_cast<const QuadIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quadIn); }},
    {"quadOut", [](const EasingFunction* c) { Easing::quadOut = dynamic_cast<const QuadOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quadOut); }},
    {"quadInOut", [](const EasingFunction* c) { Easing::quadInOut = dynamic_cast<const QuadInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quadInOut); }},
    {"quadOutIn", [](const EasingFunction* c) { Easing::quadOutIn = dynamic_cast<const QuadOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quadOutIn); }},
    {"cubicIn", [](const EasingFunction* c) { Easing::cubicIn = dynamic_cast<const CubicIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::cubicIn); }},
    {"cubicOut", [](const EasingFunction* c) { Easing::cubicOut = dynamic_cast<const CubicOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::cubicOut); }},
    {"cubicInOut", [](const EasingFunction* c) { Easing::cubicInOut = dynamic_cast<const CubicInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::cubicInOut); }},
    {"cubicOutIn", [](const EasingFunction* c) { Easing::cubicOutIn = dynamic_cast<const CubicOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::cubicOutIn); }},
    {"quartIn", [](const EasingFunction* c) { Easing::quartIn = dynamic_cast<const QuartIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quartIn); }},
    {"quartOut", [](const EasingFunction* c) { Easing::quartOut = dynamic_cast<const QuartOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quartOut); }},
    {"quartInOut", [](const EasingFunction* c) { Easing::quartInOut = dynamic_cast<const QuartInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quartInOut); }},
    {"quartOutIn", [](const EasingFunction* c) { Easing::quartOutIn = dynamic_cast<const QuartOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quartOutIn); }},
    {"quintIn", [](const EasingFunction* c) { Easing::quintIn = dynamic_cast<const QuintIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quintIn); }},
    {"quintOut", [](const EasingFunction* c) { Easing::quintOut = dynamic_cast<const QuintOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quintOut); }},
    {"quintInOut", [](const EasingFunction* c) { Easing::quintInOut = dynamic_cast<const QuintInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quintInOut); }},
    {"quintOutIn", [](const EasingFunction* c) { Easing::quintOutIn = dynamic_cast<const QuintOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::quintOutIn); }},
    {"expoIn", [](const EasingFunction* c) { Easing::expoIn = dynamic_cast<const ExpoIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::expoIn); }},
    {"expoOut", [](const EasingFunction* c) { Easing::expoOut = dynamic_cast<const ExpoOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::expoOut); }},
    {"expoInOut", [](const EasingFunction* c) { Easing::expoInOut = dynamic_cast<const ExpoInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::expoInOut); }},
    {"expoOutIn", [](const EasingFunction* c) { Easing::expoOutIn = dynamic_cast<const ExpoOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::expoOutIn); }},
    {"circIn", [](const EasingFunction* c) { Easing::circIn = dynamic_cast<const CircIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::circIn); }},
    {"circOut", [](const EasingFunction* c) { Easing::circOut = dynamic_cast<const CircOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::circOut); }},
    {"circInOut", [](const EasingFunction* c) { Easing::circInOut = dynamic_cast<const CircInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::circInOut); }},
    {"circOutIn", [](const EasingFunction* c) { Easing::circOutIn = dynamic_cast<const CircOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::circOutIn); }},
    {"bounceIn", [](const EasingFunction* c) { Easing::bounceIn = dynamic_cast<const BounceIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::bounceIn); }},
    {"bounceOut", [](const EasingFunction* c) { Easing::bounceOut = dynamic_cast<const BounceOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::bounceOut); }},
    {"bounceInOut",
     [](const EasingFunction* c) { Easing::bounceInOut = dynamic_cast<const BounceInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::bounceInOut); }},
    {"bounceOutIn",
     [](const EasingFunction* c) { Easing::bounceOutIn = dynamic_cast<const BounceOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::bounceOutIn); }},
    {"backIn", [](const EasingFunction* c) { Easing::backIn = dynamic_cast<const BackIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::backIn); }},
    {"backOut", [](const EasingFunction* c) { Easing::backOut = dynamic_cast<const BackOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::backOut); }},
    {"backInOut", [](const EasingFunction* c) { Easing::backInOut = dynamic_cast<const BackInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::backInOut); }},
    {"backOutIn", [](const EasingFunction* c) { Easing::backOutIn = dynamic_cast<const BackOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::backOutIn); }},
    {"elasticIn", [](const EasingFunction* c) { Easing::elasticIn = dynamic_cast<const ElasticIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::elasticIn); }},
    {"elasticOut", [](const EasingFunction* c) { Easing::elasticOut = dynamic_cast<const ElasticOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::elasticOut); }},
    {"elasticInOut",
     [](const EasingFunction* c) { Easing::elasticInOut = dynamic_cast<const ElasticInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::elasticInOut); }},
    {"elasticOutIn",
     [](const EasingFunction* c) { Easing::elasticOutIn = dynamic_cast<const ElasticOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::elasticOutIn); }},
    {"warpOut", [](const EasingFunction* c) { Easing::warpOut = dynamic_cast<const WarpOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::warpOut); }},
    {"warpIn", [](const EasingFunction* c) { Easing::warpIn = dynamic_cast<const WarpIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::warpIn); }},
    {"warpInOut", [](const EasingFunction* c) { Easing::warpInOut = dynamic_cast<const WarpInOut*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::warpInOut); }},
    {"warpOutIn", [](const EasingFunction* c) { Easing::warpOutIn = dynamic_cast<const WarpOutIn*>(c); },
     [] { return static_cast<const EasingFunction*>(Easing::warpOutIn); }},
}};

// Finds a slot by a linear scan, comparing up to 45 names. The result points into the constant
// table, so it stays valid for the whole program and callers must not free it.
const Slot* findSlot(std::string_view name) {
    for (const Slot& slot : slots) {
        // The match is exact and case-sensitive: "sineIn" is found at the second comparison,
        // "SineIn" not at all. Names have to be unique, as the first match wins.
        if (slot.name == name) {
            return &slot;
        }
    }
    // An unknown name is an ordinary result, not an error; get and set both test for this null
    // before they use the slot.
    return nullptr;
}

} // namespace

// Lists the names that get and set accept, in table order. The reference is to a static array, so
// callers may keep it. Replacing a curve does not change the list.
const std::array<std::string_view, 45>& Easing::names() {
    // Built once, on the first call; the language makes other threads wait until that
    // initialisation is done.
    static const std::array<std::string_view, 45> list = [] {
        std::array<std::string_view, 45> out{};
        // The loop is bounded by the table, while out has its own fixed size, so the two sizes
        // have to be changed together.
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // Copies the view and not the characters; the literal in the table remains the
            // storage.
            out[i] = slots[i].name;
        }
        return out;
    }();
    return list;
}

// Returns the curve the named pointer holds now, whether built in, stored through set or assigned
// directly. The caller does not own it.
const EasingFunction* Easing::get(std::string_view name) {
    const Slot* slot = findSlot(name);
    // Null has two meanings here: the name is unknown, or the slot itself holds null. A caller
    // that must tell them apart can look the name up in names().
    return slot ? slot->load() : nullptr;
}

// Replaces the curve behind a name. The object is not copied, so it must outlive every use through
// the pointer. The write is a plain one without a lock, so threads that read and replace curves
// need their own ordering.
bool Easing::set(std::string_view name, const EasingFunction* curve) {
    const Slot* slot = findSlot(name);
    // The name is checked before anything is written, so an unknown one leaves all pointers as
    // they were.
    if (!slot) {
        return false;
    }
    // For "backIn", a BackIn or a class derived from it is stored as given; a null argument, or a
    // curve of another class, makes the pointer null.
    slot->store(curve);
    // True reports that the name was known, not that the cast succeeded; a following get shows
    // whether a curve was stored.
    return true;
}

} // namespace com::vantrel::utils::motion
