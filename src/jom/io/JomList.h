#pragma once

#include "jom/io/JomListBase.h"

namespace jom::io {

// A list of records walked with one reused element view: every getNextObject returns the same view,
// moved to the next element. Keep the values, never the view, across the next call.
class JomList : public JomListBase {
public:
    JomList(std::shared_ptr<JomIO> data, const core::JomType* type, std::shared_ptr<core::JomObject> obj);

    core::JomObject& getNextObject();
    core::JomObject& element() const { return *obj; }

    const std::shared_ptr<core::JomObject> obj;
};

} // namespace jom::io
