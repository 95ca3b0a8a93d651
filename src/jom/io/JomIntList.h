#pragma once

#include "jom/io/JomListBase.h"

namespace jom::io {

// A cursor over a list of integers: each read or write takes the element under the cursor and moves on.
class JomIntList : public JomListBase {
public:
    explicit JomIntList(std::shared_ptr<JomIO> data);

    int readInt();
    void writeInt(int value);
};

} // namespace jom::io
