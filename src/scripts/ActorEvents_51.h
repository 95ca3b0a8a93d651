#pragma once

#include "scripts/ActorEvents_5.h"

#include <string_view>

namespace scripts {

// The power-up drop: chooses its kind, falls trailing particles, and hands its kind to the player on pickup.
class ActorEvents_51 : public PickupScript {
public:
    using PickupScript::PickupScript;

    void init() override;
    void forwardMessage(std::string_view) override {}

    double _random = 0;

private:
    void taken() override;
    void choose(com::vantrel::models::Actor& player);
};

} // namespace scripts
