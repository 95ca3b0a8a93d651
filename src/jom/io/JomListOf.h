#pragma once

#include "jom/io/JomList.h"

#include <memory>

namespace jom::io {

// A list of records of one view class T, as a record's list field holds it: the element view is a T,
// so the cursor hands it back typed.
template <class T>
class JomListOf : public JomList {
public:
    explicit JomListOf(std::shared_ptr<JomIO> data)
        : JomList(data, T::staticType(), std::make_shared<T>(data)) {}

    T& getNextObject() { return static_cast<T&>(JomList::getNextObject()); }
    T& element() const { return static_cast<T&>(*obj); }
};

} // namespace jom::io
