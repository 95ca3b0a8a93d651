/*
 * Hands out one shared descriptor per basic type, so its address can serve as its identity. The
 * sizes also fix record layouts, because createField places each field after the sizes of those
 * before it.
 */
#include "jom/core/JomTypes.h"

#include "jom/core/JomType.h"

namespace jom::core {

// Function-local statics: made on first use, never before another class needs them.
const JomType* JomTypes::BOOLEAN() {
    static const JomType type("boolean", 1);
    return &type;
}

const JomType* JomTypes::INTEGER() {
    static const JomType type("integer", 4);
    return &type;
}

const JomType* JomTypes::FLOAT() {
    static const JomType type("float", 4);
    return &type;
}

const JomType* JomTypes::STRING() {
    static const JomType type("string", 4);
    return &type;
}

const JomType* JomTypes::LIST() {
    static const JomType type("list", 4);
    return &type;
}

const JomType* JomTypes::DYNAMIC() {
    // Twice the width of an integer: as the last field of JomHeader it spans offsets 16 to 23.
    static const JomType type("dynamic", 8);
    return &type;
}

} // namespace jom::core
