#pragma once

#include "runtime/Object.h"

#include <memory>
#include <utility>

namespace com::vantrel::graphics {

// A platform object (a label, a wrapper, an image) held as a script value. Scripts can only hold runtime
// objects, and a display object cannot be one as well: both bases keep their own shared_from_this, and with
// two of them neither would be set. So scripts make and call the handle, and the engine takes the object out
// of it to show it.
template <class T>
class Handle : public runtime::Object {
public:
    explicit Handle(std::shared_ptr<T> object) : object(std::move(object)) {}

    const std::shared_ptr<T> object;
};

} // namespace com::vantrel::graphics
