#pragma once

#include "jom/io/JomListBase.h"

namespace jom::io {

// A cursor over a list of floats: each read or write takes the element under the cursor and moves on.
class JomFloatList : public JomListBase {
public:
    explicit JomFloatList(std::shared_ptr<JomIO> data);

    double readFloat();
    void writeFloat(double value);
};

} // namespace jom::io
