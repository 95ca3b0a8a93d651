#pragma once

#include "runtime/Dynamic.h"

#include <memory>
#include <unordered_map>

namespace jom::core {
class JomObject;
class JomType;
} // namespace jom::core

namespace jom::io {

class JomIO;

// Decodes the 8-byte dynamic values of a file (a type code, then a payload) into values: null, a bool, an
// int, a float, a string, a new list view or a new record view. Int and float stay distinct kinds.
class JomDynamicHelper {
public:
    // One reused record view per record type, over one byte store.
    using ObjectPool = std::unordered_map<const core::JomType*, std::shared_ptr<core::JomObject>>;

    // Deepest nesting of lists and maps that a walk over dynamic values follows; a file that nests
    // deeper (or refers back to itself) is refused rather than followed for ever.
    static constexpr int maxNesting = 64;

    // Every list or record value is a new view.
    static runtime::Dynamic readDynamic(const std::shared_ptr<JomIO>& io, int address);
    // As readDynamic, but a record value is the pool's one view of its type, moved to the record: it stays
    // valid only until the next pooled read of the same type.
    static runtime::Dynamic readDynamicUsingPool(const std::shared_ptr<JomIO>& io, int address,
                                                 ObjectPool& pool);
    static ObjectPool createObjectPool() { return {}; }
    // Writing side: a bool, int, float, string, record view, or null (an empty list pointer).
    static void writeDynamic(JomIO& io, int address, const runtime::Dynamic& value);

    // Throws the nesting error when depth exceeds maxNesting; for walkers that follow nested values.
    static void checkNesting(int depth, int address);

private:
    // Steps shared by both reads: everything but a record value, which is left to the caller.
    static bool readPlain(const std::shared_ptr<JomIO>& io, int address, const core::JomType* type,
                          runtime::Dynamic& result);
};

} // namespace jom::io
