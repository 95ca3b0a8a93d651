/*
 * Builds the title behaviour's text tables and registers its attributes and events, so other
 * scripts can reach them by name. The constructor turns the constant rows from the shared title
 * header into lists and maps owned by the instance. `define` binds each field through `attribute`,
 * whose setter converts whatever value arrives to the field's type, and each event through `run`.
 * Lists and maps are passed as shared pointers, so a script that writes or reads one works on the
 * same object as this class.
 */
#include "scripts/Design_55_55_title.h"

#include "runtime/Map.h"
#include "runtime/Numbers.h"
#include "runtime/Registry.h"
#include "scripts/Design_55_55_titleShared.h"

#include <cctype>
#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;
using T = Design_55_55_title;

namespace {

// Used for both the class definition and its name map, which must agree on the name.
constexpr const char* CLASS_NAME = "scripts.Design_55_55_title";

// Whether the text's leading decimal integer (after white space and a sign) is not zero.
bool leadingIntegerIsNonZero(std::string_view text) {
    // Looks at digits one by one and never builds the number, so a long run of digits cannot
    // overflow. " -012x" is true at the 1; "0.9", "0x5", "true" and an empty text are false,
    // because the scan stops at the first character that is not a digit.
    std::size_t i = 0;
    // The cast matters: `isspace` and `isdigit` are undefined for negative values, which a plain
    // char can hold for bytes outside ASCII.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (text[i] != '0') {
            return true;
        }
    }
    return false;
}

// The conversions of a write by name: never failing, whatever the value.
std::string asText(const Dynamic& value) {
    return value.toString();
}

// Numbers and texts count by their whole part, so 0.9 and "0.9" are both false, while -1.5 and "2
// lives" are true. Null, lists and maps fall to the default and give false.
bool asFlag(const Dynamic& value) {
    switch (value.kind()) {
    case Dynamic::Kind::Bool:
        return value.asBool();
    case Dynamic::Kind::Int:
        return value.asInt() != 0;
    case Dynamic::Kind::Float: {
        // Truncation leaves NaN and infinity as they are, so the finite test is needed to turn
        // them into false.
        const double n = std::trunc(value.asFloat());
        return std::isfinite(n) && n != 0;
    }
    case Dynamic::Kind::String:
        return leadingIntegerIsNonZero(*value.ifString());
    default:
        return false;
    }
}

// A text is parsed as a number, and one that cannot be parsed gives 0 instead of NaN: "3" becomes
// 3 and "abc" becomes 0. Values that are neither flag, number nor text also give 0.
double asNumber(const Dynamic& value) {
    switch (value.kind()) {
    case Dynamic::Kind::Bool:
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
        return value.asFloat();
    case Dynamic::Kind::String: {
        const double n = runtime::Numbers::parseFloat(*value.ifString());
        return std::isnan(n) ? 0.0 : n;
    }
    default:
        return 0.0;
    }
}

// Registers one field as a getter and setter pair around a member pointer. The field's type picks
// the conversion at compile time, so a script may write "1" to a flag or 5 to a text without an
// error. The last branch takes every remaining type as a map; a field of a new type, such as int,
// would not compile there and needs its own branch and conversion.
template <class F>
void attribute(runtime::ClassBuilder<T>& builder, const char* field, F T::*member) {
    // The lambdas capture the member pointer by value, because they outlive this call; a reference
    // to the parameter would dangle.
    builder.property(
        field, [member](T& self) { return Dynamic(self.*member); },
        [member](T& self, const Dynamic& value) {
            if constexpr (std::is_same_v<F, std::string>) {
                self.*member = asText(value);
            } else if constexpr (std::is_same_v<F, bool>) {
                self.*member = asFlag(value);
            } else if constexpr (std::is_same_v<F, double>) {
                self.*member = asNumber(value);
            } else if constexpr (std::is_same_v<F, T::ListPtr>) {
                // Stores the pointer, not a copy of the items. The game-over script depends on
                // this for `_chestdrop`: it writes an empty array first and then pushes the
                // rewards into it.
                self.*member = value.arrayPtr();
            } else {
                self.*member = value.mapPtr();
            }
        });
}

// Adapts an event without parameters or result to the registry's signature, giving back a default
// value. A pointer to a virtual member such as `init` still calls the override of the actual
// object.
template <class Fn>
Dynamic run(T& self, Fn fn) {
    (self.*fn)();
    return {};
}

// Makes a new map on each call and copies every text into a string, so a script that changes an
// entry affects neither the constant rows nor another instance.
T::MapPtr keyedTexts(std::span<const title::KeyedText> rows) {
    auto map = std::make_shared<runtime::Map>();
    for (const title::KeyedText& row : rows) {
        map->set(row.key, std::string(row.text));
    }
    return map;
}

// Keeps the order of the rows, so an entry's index in the list is its index in the source table.
T::ListPtr texts(std::span<const char* const> items) {
    auto list = std::make_shared<runtime::Array>();
    for (const char* item : items) {
        list->emplace_back(std::string(item));
    }
    return list;
}

} // namespace

// Fills only the attributes that come from constant tables. `_phrase`, `_chestdrop`, `_xy` and
// `_yx` stay null pointers here, so code that uses them must first set them or test for null.
Design_55_55_title::Design_55_55_title(runtime::Args args) {
    (void)args;
    _chestrewardtext = keyedTexts(title::itemNames());
    _VrennNames = texts(title::powerNames());
    // Six entries, all the text "no"; they are texts and not flags, so they must be compared as
    // text.
    _select = std::make_shared<runtime::Array>(6, Dynamic("no"));
    _infotext = keyedTexts(title::infoRows());
    _achinfo = std::make_shared<runtime::Map>();
    _achrewards = std::make_shared<runtime::Map>();
    for (const title::AchievementRow& row : title::achievementRows()) {
        // Joins three parts with a single backslash: title A, description B and label C are stored
        // as A\B\C. A backslash inside a part would add a piece when the text is split again, and
        // shift those after it.
        _achinfo->set(row.key, std::string(row.title) + "\\" + row.description + "\\" + row.label);
        // Stored under the same key as the entry above, so one achievement key finds both its
        // texts and its rewards.
        _achrewards->set(row.key, std::string(row.rewards));
    }
    _achievementslist = texts(title::achievementPages());
    _infoblerb = texts(title::infoRotation());
}

void Design_55_55_title::define(runtime::Registry& registry) {
    // The builder collects all members that follow, including those `definePageMembers` adds at
    // the end. The base class is named by its registered string, apart from the C++ inheritance.
    auto builder = registry.define<T>(CLASS_NAME, "com.vantrel.behavior.SceneScript");
    // Each name must match what other scripts use to read or write the attribute, since access by
    // name is not checked by the compiler. A new attribute needs a line here and an entry in the
    // name map below.
    attribute(builder, "_action", &T::_action);
    attribute(builder, "_On", &T::_On);
    attribute(builder, "_title", &T::_title);
    attribute(builder, "_chest", &T::_chest);
    attribute(builder, "_about", &T::_about);
    attribute(builder, "_stats", &T::_stats);
    attribute(builder, "_actionboolean", &T::_actionboolean);
    attribute(builder, "_phrase", &T::_phrase);
    attribute(builder, "_creatures", &T::_creatures);
    attribute(builder, "_wig", &T::_wig);
    attribute(builder, "_clam", &T::_clam);
    attribute(builder, "_star", &T::_star);
    attribute(builder, "_manta", &T::_manta);
    attribute(builder, "_jelly", &T::_jelly);
    attribute(builder, "_octo", &T::_octo);
    attribute(builder, "_puff", &T::_puff);
    attribute(builder, "_creature2", &T::_creature2);
    attribute(builder, "_random", &T::_random);
    // Written from outside by the game-over script when a chest opens; it reads the attribute back
    // and adds items to the list it finds.
    attribute(builder, "_chestdrop", &T::_chestdrop);
    attribute(builder, "_xy", &T::_xy);
    attribute(builder, "_yx", &T::_yx);
    attribute(builder, "_chestrewardtext", &T::_chestrewardtext);
    attribute(builder, "_reloadsave", &T::_reloadsave);
    attribute(builder, "_chestdraw", &T::_chestdraw);
    attribute(builder, "_VrennNames", &T::_VrennNames);
    attribute(builder, "_select", &T::_select);
    // Held as a floating-point number, so it must be converted to an integer before it can index a
    // list.
    attribute(builder, "_selectcurrent", &T::_selectcurrent);
    attribute(builder, "_selectscreen", &T::_selectscreen);
    attribute(builder, "_selectone", &T::_selectone);
    attribute(builder, "_jig", &T::_jig);
    attribute(builder, "_infotext", &T::_infotext);
    attribute(builder, "_achinfo", &T::_achinfo);
    attribute(builder, "_achievements", &T::_achievements);
    attribute(builder, "_achievementslist", &T::_achievementslist);
    attribute(builder, "_achievementsinfo", &T::_achievementsinfo);
    attribute(builder, "_achid", &T::_achid);
    attribute(builder, "_achpage", &T::_achpage);
    attribute(builder, "_achrewards", &T::_achrewards);
    attribute(builder, "_achtotitle", &T::_achtotitle);
    attribute(builder, "_infoblerb", &T::_infoblerb);
    attribute(builder, "_selecton", &T::_selecton);
    attribute(builder, "_blerb", &T::_blerb);
    attribute(builder, "_version", &T::_version);

    builder
        .method("_customEvent_title",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_title); })
        .method("_customEvent_selectscreen",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_selectscreen); })
        .method("_customEvent_selectone",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_selectone); })
        .method("_customEvent_selectwave",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_selectwave); })
        .method("_customEvent_selectresume",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_selectresume); })
        .method("_customEvent_achievements",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_achievements); })
        .method("_customEvent_achievementsinfo",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_achievementsinfo); })
        .method("_customEvent_achievementcheck",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_achievementcheck); })
        .method("_customEvent_info", [](T& self, runtime::Args) { return run(self, &T::_customEvent_info); })
        .method("_customEvent_reloadsave",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_reloadsave); })
        .method("_customEvent_action",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_action); })
        .method("_customEvent_chest",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_chest); })
        .method("_customEvent_chestdrop",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_chestdrop); })
        .method("_customEvent_slay", [](T& self, runtime::Args) { return run(self, &T::_customEvent_slay); })
        .method("_customEvent_creatures",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_creatures); })
        .method("_customEvent_about",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_about); })
        .method("_customEvent_stats",
                [](T& self, runtime::Args) { return run(self, &T::_customEvent_stats); })
        .method("init", [](T& self, runtime::Args) { return run(self, &T::init); })
        .method("forwardMessage", [](T& self, runtime::Args args) -> Dynamic {
            // The only entry that uses its arguments: the first is turned into text, and a call
            // without any passes an empty message instead of reading past the end.
            self.forwardMessage(args.empty() ? std::string() : args[0].toString());
            return {};
        });
    // Comes after the events above, so members added by the page code follow them in the
    // registration order.
    definePageMembers(builder);

    // Maps each attribute's name without its underscore to the registered one. It covers all the
    // attributes bound above; the events have no entry.
    Script::setNameMap(CLASS_NAME, {{"action", "_action"},
                                    {"On", "_On"},
                                    {"title", "_title"},
                                    {"chest", "_chest"},
                                    {"about", "_about"},
                                    {"stats", "_stats"},
                                    {"actionboolean", "_actionboolean"},
                                    {"phrase", "_phrase"},
                                    {"creatures", "_creatures"},
                                    {"wig", "_wig"},
                                    {"clam", "_clam"},
                                    {"star", "_star"},
                                    {"manta", "_manta"},
                                    {"jelly", "_jelly"},
                                    {"octo", "_octo"},
                                    {"puff", "_puff"},
                                    {"creature2", "_creature2"},
                                    {"random", "_random"},
                                    {"chestdrop", "_chestdrop"},
                                    {"xy", "_xy"},
                                    {"yx", "_yx"},
                                    {"chestrewardtext", "_chestrewardtext"},
                                    {"reloadsave", "_reloadsave"},
                                    {"chestdraw", "_chestdraw"},
                                    {"VrennNames", "_VrennNames"},
                                    {"select", "_select"},
                                    {"selectcurrent", "_selectcurrent"},
                                    {"selectscreen", "_selectscreen"},
                                    {"selectone", "_selectone"},
                                    {"jig", "_jig"},
                                    {"infotext", "_infotext"},
                                    {"achinfo", "_achinfo"},
                                    {"achievements", "_achievements"},
                                    {"achievementslist", "_achievementslist"},
                                    {"achievementsinfo", "_achievementsinfo"},
                                    {"achid", "_achid"},
                                    {"achpage", "_achpage"},
                                    {"achrewards", "_achrewards"},
                                    {"achtotitle", "_achtotitle"},
                                    {"infoblerb", "_infoblerb"},
                                    {"selecton", "_selecton"},
                                    {"blerb", "_blerb"},
                                    {"version", "_version"}});
}

// Does nothing and leaves no trace, so a mistyped event name that ends here gives no sign of the
// mistake.
void Design_55_55_title::forwardMessage(std::string_view message) {
    (void)message;
}

} // namespace scripts
