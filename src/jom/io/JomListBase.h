#pragma once

#include "jom/core/JomObject.h"

namespace jom::io {

// A cursor over one list block: its element type and stride come from the block itself each time
// the view is moved, and every read consumes one element. Callers loop exactly length() times.
class JomListBase : public core::JomObject {
public:
    JomListBase(std::shared_ptr<JomIO> data, const core::JomType* type);

    // Moves to the list block at the address (0 is an empty list) and rewinds to its first element.
    void setAddress(int address) override;
    int length() const { return _length; }
    // Writing side: a new block of count elements of the current type; refused on a reader.
    int allocateNew(int count);

    // Public so that a caller can walk a block by hand, as the data registry does.
    const core::JomType* type = nullptr;
    int elementAddress = 0;
    int elementSize = 0;
    int _length = 0;
};

} // namespace jom::io
