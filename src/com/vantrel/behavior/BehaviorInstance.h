#pragma once

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <memory>

namespace com::vantrel::behavior {

// A behaviour attached to an actor type, a placed actor or a scene, as the data gives it: the definition's
// ID and the attribute values of this use, keyed by attribute ID in decimal.
class BehaviorInstance : public runtime::Object {
public:
    BehaviorInstance(int behaviorID, std::shared_ptr<runtime::Map> values);

    int behaviorID;
    std::shared_ptr<runtime::Map> values;
    bool enabled = true;
};

} // namespace com::vantrel::behavior
