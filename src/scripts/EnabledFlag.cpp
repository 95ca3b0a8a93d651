/*
 * Looks the behaviour up afresh and remembers it for the inline check in the header.
 */
#include "scripts/EnabledFlag.h"

#include "com/vantrel/behavior/Behavior.h"

namespace scripts {

bool EnabledFlag::learn(const com::vantrel::behavior::Script& script) const {
    const std::shared_ptr<com::vantrel::behavior::Behavior> behavior = script.wrapper.lock();
    m_behavior = behavior;
    // Left null, it makes the next call ask again.
    m_enabled = behavior ? &behavior->enabled : nullptr;
    return behavior && behavior->enabled;
}

} // namespace scripts
