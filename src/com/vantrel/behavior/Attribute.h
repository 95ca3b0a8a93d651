#pragma once

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <string>

namespace com::vantrel::behavior {

// A typed attribute of a behaviour. The default value is kept as stored; the runtime converts it by
// `type` when the behaviour is initialised.
class Attribute : public runtime::Object {
public:
    // The parent is not kept.
    Attribute(int ID, std::string fieldName, std::string fullName, runtime::Dynamic value, std::string type,
              const runtime::Dynamic& parent, bool hidden);

    int ID;
    std::string fieldName;
    std::string fullName;
    std::string type;
    runtime::Dynamic defaultValue;
    bool hidden;
    // Empty until the runtime sets them.
    runtime::Dynamic value;
    runtime::Dynamic realValue;
};

} // namespace com::vantrel::behavior
