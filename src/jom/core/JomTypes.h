#pragma once

namespace jom::core {

class JomType;

// The six basic types. Their type codes are 0 to 5 in every type set, in this order.
class JomTypes {
public:
    static const JomType* BOOLEAN(); // "boolean", 1 byte
    static const JomType* INTEGER(); // "integer", 4 bytes
    static const JomType* FLOAT();   // "float", 4 bytes
    static const JomType* STRING();  // "string", 4 bytes: an index into the string table
    static const JomType* LIST();    // "list", 4 bytes: a pointer to a list block
    static const JomType* DYNAMIC(); // "dynamic", 8 bytes: a type code and a payload
};

} // namespace jom::core
