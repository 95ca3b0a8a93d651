#pragma once

namespace com::vantrel::utils::motion {

// An easing curve: maps normalised time (0 at the start, 1 at the end) to eased progress. Curves are
// stateless; the one shared instance of each lives in the Easing table.
class EasingFunction {
public:
    constexpr EasingFunction() = default;
    virtual ~EasingFunction() = default;

    // Neither the argument nor the result is clamped. The base curve yields 0 everywhere.
    virtual double apply(double t) const;
};

} // namespace com::vantrel::utils::motion
