/*
 * Stores a behaviour's ID with its values and replaces a null map with an empty one.
 */
#include "com/vantrel/behavior/BehaviorInstance.h"

namespace com::vantrel::behavior {

BehaviorInstance::BehaviorInstance(int behaviorID, std::shared_ptr<runtime::Map> values)
    : behaviorID(behaviorID), values(values ? std::move(values) : std::make_shared<runtime::Map>()) {}

} // namespace com::vantrel::behavior
