#pragma once

#include "jom/io/JomListBase.h"

#include <string>

namespace jom::io {

// A cursor over a list of strings: each read or write takes the element under the cursor and moves on.
class JomStringList : public JomListBase {
public:
    explicit JomStringList(std::shared_ptr<JomIO> data);

    const std::string& readString();
    void writeString(const std::string& value);
};

} // namespace jom::io
