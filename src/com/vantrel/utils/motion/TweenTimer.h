#pragma once

#include "com/vantrel/utils/motion/TweenObject.h"

namespace com::vantrel::utils::motion {

// A tween without a value: a delay in ms that ends in the completion callback.
class TweenTimer : public TweenObject {
public:
    TweenTimer& tween(int duration);

    void updateValue() override {}
};

} // namespace com::vantrel::utils::motion
