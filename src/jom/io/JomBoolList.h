#pragma once

#include "jom/io/JomListBase.h"

namespace jom::io {

// A cursor over a list of booleans: each read or write takes the element under the cursor and moves on.
class JomBoolList : public JomListBase {
public:
    explicit JomBoolList(std::shared_ptr<JomIO> data);

    bool readBool();
    void writeBool(bool value);
};

} // namespace jom::io
