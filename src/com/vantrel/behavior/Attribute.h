#pragma once

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <string>

namespace com::vantrel::behavior {

// A typed attribute of a behaviour: its stored value and the value converted by `type`.
class Attribute : public runtime::Object {
public:
    // The parent is not kept. The stored value is kept in `defaultValue`, as the definitions carry it; an
    // owner's attribute gets its value in `value` (see Engine::initBehaviors), which is what is converted.
    Attribute(int ID, std::string fieldName, std::string fullName, runtime::Dynamic value, std::string type,
              const runtime::Dynamic& parent, bool hidden);

    // The value converted by type, computed once and kept while it is not null.
    runtime::Dynamic getRealValue();

    int ID;
    std::string fieldName;
    std::string fullName;
    std::string type;
    runtime::Dynamic defaultValue;
    bool hidden;
    runtime::Dynamic value;
    runtime::Dynamic realValue;

private:
    runtime::Dynamic convert() const;
};

} // namespace com::vantrel::behavior
