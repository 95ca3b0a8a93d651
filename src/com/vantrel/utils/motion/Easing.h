#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

#include <array>
#include <string_view>

namespace com::vantrel::utils::motion {

// Declared only: a user includes the header of each curve it takes, the rest stay out of its build.
class BackIn;
class BackInOut;
class BackOut;
class BackOutIn;
class BounceIn;
class BounceInOut;
class BounceOut;
class BounceOutIn;
class CircIn;
class CircInOut;
class CircOut;
class CircOutIn;
class CubicIn;
class CubicInOut;
class CubicOut;
class CubicOutIn;
class ElasticIn;
class ElasticInOut;
class ElasticOut;
class ElasticOutIn;
class ExpoIn;
class ExpoInOut;
class ExpoOut;
class ExpoOutIn;
class Linear;
class QuadIn;
class QuadInOut;
class QuadOut;
class QuadOutIn;
class QuartIn;
class QuartInOut;
class QuartOut;
class QuartOutIn;
class QuintIn;
class QuintInOut;
class QuintOut;
class QuintOutIn;
class SineIn;
class SineInOut;
class SineOut;
class SineOutIn;
class WarpIn;
class WarpInOut;
class WarpOut;
class WarpOutIn;

// The one shared instance of every easing curve, under its lower-camel-case name. Every user takes its
// easing from here; the instances live as long as the process and a full reload leaves them alone.
class Easing {
public:
    static const Linear* linear;
    static const SineIn* sineIn;
    static const SineOut* sineOut;
    static const SineInOut* sineInOut;
    static const SineOutIn* sineOutIn;
    static const QuadIn* quadIn;
    static const QuadOut* quadOut;
    static const QuadInOut* quadInOut;
    static const QuadOutIn* quadOutIn;
    static const CubicIn* cubicIn;
    static const CubicOut* cubicOut;
    static const CubicInOut* cubicInOut;
    static const CubicOutIn* cubicOutIn;
    static const QuartIn* quartIn;
    static const QuartOut* quartOut;
    static const QuartInOut* quartInOut;
    static const QuartOutIn* quartOutIn;
    static const QuintIn* quintIn;
    static const QuintOut* quintOut;
    static const QuintInOut* quintInOut;
    static const QuintOutIn* quintOutIn;
    static const ExpoIn* expoIn;
    static const ExpoOut* expoOut;
    static const ExpoInOut* expoInOut;
    static const ExpoOutIn* expoOutIn;
    static const CircIn* circIn;
    static const CircOut* circOut;
    static const CircInOut* circInOut;
    static const CircOutIn* circOutIn;
    static const BounceIn* bounceIn;
    static const BounceOut* bounceOut;
    static const BounceInOut* bounceInOut;
    static const BounceOutIn* bounceOutIn;
    static const BackIn* backIn;
    static const BackOut* backOut;
    static const BackInOut* backInOut;
    static const BackOutIn* backOutIn;
    static const ElasticIn* elasticIn;
    static const ElasticOut* elasticOut;
    static const ElasticInOut* elasticInOut;
    static const ElasticOutIn* elasticOutIn;
    static const WarpOut* warpOut;
    static const WarpIn* warpIn;
    static const WarpInOut* warpInOut;
    static const WarpOutIn* warpOutIn;

    // The 45 names in declaration order (the Warp family lists Out before In).
    static const std::array<std::string_view, 45>& names();
    // The curve under a name; null for an unknown or emptied name.
    static const EasingFunction* get(std::string_view name);
    // Stores the curve when it is an instance of the field's own class and empties the field
    // otherwise; false for an unknown name.
    static bool set(std::string_view name, const EasingFunction* curve);
};

} // namespace com::vantrel::utils::motion
