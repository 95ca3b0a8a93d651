#pragma once

#include "com/vantrel/utils/motion/BackIn.h"
#include "com/vantrel/utils/motion/BackInOut.h"
#include "com/vantrel/utils/motion/BackOut.h"
#include "com/vantrel/utils/motion/BackOutIn.h"
#include "com/vantrel/utils/motion/BounceIn.h"
#include "com/vantrel/utils/motion/BounceInOut.h"
#include "com/vantrel/utils/motion/BounceOut.h"
#include "com/vantrel/utils/motion/BounceOutIn.h"
#include "com/vantrel/utils/motion/CircIn.h"
#include "com/vantrel/utils/motion/CircInOut.h"
#include "com/vantrel/utils/motion/CircOut.h"
#include "com/vantrel/utils/motion/CircOutIn.h"
#include "com/vantrel/utils/motion/CubicIn.h"
#include "com/vantrel/utils/motion/CubicInOut.h"
#include "com/vantrel/utils/motion/CubicOut.h"
#include "com/vantrel/utils/motion/CubicOutIn.h"
#include "com/vantrel/utils/motion/ElasticIn.h"
#include "com/vantrel/utils/motion/ElasticInOut.h"
#include "com/vantrel/utils/motion/ElasticOut.h"
#include "com/vantrel/utils/motion/ElasticOutIn.h"
#include "com/vantrel/utils/motion/ExpoIn.h"
#include "com/vantrel/utils/motion/ExpoInOut.h"
#include "com/vantrel/utils/motion/ExpoOut.h"
#include "com/vantrel/utils/motion/ExpoOutIn.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/QuadIn.h"
#include "com/vantrel/utils/motion/QuadInOut.h"
#include "com/vantrel/utils/motion/QuadOut.h"
#include "com/vantrel/utils/motion/QuadOutIn.h"
#include "com/vantrel/utils/motion/QuartIn.h"
#include "com/vantrel/utils/motion/QuartInOut.h"
#include "com/vantrel/utils/motion/QuartOut.h"
#include "com/vantrel/utils/motion/QuartOutIn.h"
#include "com/vantrel/utils/motion/QuintIn.h"
#include "com/vantrel/utils/motion/QuintInOut.h"
#include "com/vantrel/utils/motion/QuintOut.h"
#include "com/vantrel/utils/motion/QuintOutIn.h"
#include "com/vantrel/utils/motion/SineIn.h"
#include "com/vantrel/utils/motion/SineInOut.h"
#include "com/vantrel/utils/motion/SineOut.h"
#include "com/vantrel/utils/motion/SineOutIn.h"
#include "com/vantrel/utils/motion/WarpIn.h"
#include "com/vantrel/utils/motion/WarpInOut.h"
#include "com/vantrel/utils/motion/WarpOut.h"
#include "com/vantrel/utils/motion/WarpOutIn.h"

#include <array>
#include <string_view>

namespace com::vantrel::utils::motion {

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
