#pragma once

#include "com/vantrel/behavior/Script.h"

#include <memory>

namespace scripts {

// A script's enabled state, read through the behaviour it had when last asked for as long as that is still
// its behaviour: a listener heard every step then takes no hold of the behaviour, two count changes a call.
// A script given another behaviour, or none, is asked again the usual way.
class EnabledFlag {
public:
    bool operator()(const com::vantrel::behavior::Script& script) const {
        const std::weak_ptr<com::vantrel::behavior::Behavior>& now = script.wrapper;
        if (m_enabled && !m_behavior.expired() && !m_behavior.owner_before(now) &&
            !now.owner_before(m_behavior)) {
            return *m_enabled;
        }
        return learn(script);
    }

private:
    mutable std::weak_ptr<com::vantrel::behavior::Behavior> m_behavior;
    // The behaviour's own flag, valid while m_behavior has not expired.
    mutable const bool* m_enabled = nullptr;

    bool learn(const com::vantrel::behavior::Script& script) const;
};

} // namespace scripts
