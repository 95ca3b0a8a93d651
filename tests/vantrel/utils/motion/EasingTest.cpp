/*
 * Pins the easing curves to known numbers and checks the registry that finds them by name. One
 * table holds each curve's results at twelve sample times and is compared exactly; smaller tables
 * add worked values, times outside 0..1 and the jumps of the warp curves. Another table pairs
 * names with classes in the order Easing::names() must report. Curves are reached through
 * Easing::get, in the table tests by way of curve(), which turns an unknown name into a recorded
 * failure. The registry's fields are static and shared by the tests, so the test that writes one
 * puts the old pointer back.
 */
#include "com/vantrel/utils/motion/Easing.h"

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

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <typeindex>

using namespace com::vantrel::utils::motion;

namespace {

// Expected results of one curve, where values[i] belongs to sampleTimes[i].
struct EasingRow {
    const char* name;
    // The length must match that of sampleTimes. A row written with fewer numbers still compiles
    // and is filled up with 0.0, which would then be compared like any other expected result.
    double values[12];
};

// Generated from the written forms of the curves, evaluated in double precision.
constexpr double sampleTimes[] = {0.0,  0.01, 0.1,  0.25, 0.3333333333333333, 0.4, 0.5, 0.6,
                                  0.75, 0.9,  0.99, 1.0};
const EasingRow easingTable[] = {
    {"linear", {0.0, 0.01, 0.1, 0.25, 0.3333333333333333, 0.4, 0.5, 0.6, 0.75, 0.9, 0.99, 1.0}},
    {"sineIn",
     {0.0, 0.00012336751833941229, 0.01231165940486223, 0.07612046748871326, 0.1339745962155613,
      0.19098300562505255, 0.2928932188134524, 0.41221474770752686, 0.6173165676349102, 0.843565534959769,
      0.9842926826881794, 1.0}},
    {"sineOut",
     {0.0, 0.015707317311820675, 0.15643446504023087, 0.3826834323650898, 0.49999999999999994,
      0.5877852522924731, 0.7071067811865475, 0.8090169943749475, 0.9238795325112867, 0.9876883405951378,
      0.9998766324816606, 1.0}},
    {"sineInOut",
     {0.0, 0.0002467198171342, 0.024471741852423234, 0.1464466094067262, 0.24999999999999994,
      0.3454915028125263, 0.49999999999999994, 0.6545084971874737, 0.8535533905932737, 0.9755282581475768,
      0.9997532801828658, 1.0}},
    {"sineOutIn",
     {0.0, 0.015705379539064146, 0.1545084971874737, 0.35355339059327373, 0.4330127018922193,
      0.47552825814757677, 0.5, 0.5244717418524232, 0.6464466094067263, 0.8454915028125263,
      0.9842946204609359, 1.0}},
    {"quadIn",
     {0.0, 0.0001, 0.010000000000000002, 0.0625, 0.1111111111111111, 0.16000000000000003, 0.25, 0.36, 0.5625,
      0.81, 0.9801, 1.0}},
    {"quadOut",
     {0.0, 0.0199, 0.19, 0.4375, 0.5555555555555556, 0.6400000000000001, 0.75, 0.84, 0.9375,
      0.9900000000000001, 0.9999, 1.0}},
    {"quadInOut",
     {0.0, 0.0002, 0.020000000000000004, 0.125, 0.2222222222222222, 0.32000000000000006, 0.5,
      0.6799999999999999, 0.875, 0.98, 0.9998, 1.0}},
    {"quadOutIn",
     {0.0, 0.0198, 0.18000000000000002, 0.375, 0.4444444444444445, 0.48, 0.5, 0.52, 0.625, 0.8200000000000001,
      0.9802, 1.0}},
    {"cubicIn",
     {0.0, 1.0000000000000002e-06, 0.0010000000000000002, 0.015625, 0.037037037037037035, 0.06400000000000002,
      0.125, 0.216, 0.421875, 0.7290000000000001, 0.9702989999999999, 1.0}},
    {"cubicOut",
     {0.0, 0.02970100000000009, 0.2709999999999999, 0.578125, 0.7037037037037036, 0.784, 0.875,
      0.9359999999999999, 0.984375, 0.999, 0.999999, 1.0}},
    {"cubicInOut",
     {0.0, 4.000000000000001e-06, 0.004000000000000001, 0.0625, 0.14814814814814814, 0.25600000000000006, 0.5,
      0.744, 0.9375, 0.996, 0.999996, 1.0}},
    {"cubicOutIn",
     {0.0, 0.02940400000000004, 0.24399999999999994, 0.4375, 0.48148148148148145, 0.496, 0.5, 0.504, 0.5625,
      0.756, 0.970596, 1.0}},
    {"quartIn",
     {0.0, 1e-08, 0.00010000000000000005, 0.00390625, 0.012345679012345678, 0.02560000000000001, 0.0625,
      0.1296, 0.31640625, 0.6561000000000001, 0.96059601, 1.0}},
    {"quartOut",
     {0.0, 0.039403990000000055, 0.3438999999999999, 0.68359375, 0.802469135802469, 0.8704000000000001,
      0.9375, 0.9743999999999999, 0.99609375, 0.9999, 0.99999999, 1.0}},
    {"quartInOut",
     {0.0, 8e-08, 0.0008000000000000004, 0.03125, 0.09876543209876543, 0.2048000000000001, 0.5,
      0.7951999999999999, 0.96875, 0.9992, 0.99999992, 1.0}},
    {"quartOutIn",
     {0.0, 0.03881592000000006, 0.2951999999999999, 0.46875, 0.49382716049382713, 0.4992, 0.5, 0.5008,
      0.53125, 0.7048000000000001, 0.96118408, 1.0}},
    {"quintIn",
     {0.0, 1.0000000000000002e-10, 1.0000000000000004e-05, 0.0009765625, 0.004115226337448559,
      0.010240000000000004, 0.03125, 0.07776, 0.2373046875, 0.5904900000000001, 0.9509900498999999, 1.0}},
    {"quintOut",
     {0.0, 0.04900995010000009, 0.40950999999999993, 0.7626953125, 0.868312757201646, 0.92224, 0.96875,
      0.98976, 0.9990234375, 0.99999, 0.9999999999, 1.0}},
    {"quintInOut",
     {0.0, 1.6000000000000003e-09, 0.00016000000000000007, 0.015625, 0.06584362139917695, 0.16384000000000007,
      0.5, 0.8361599999999999, 0.984375, 0.99984, 0.9999999984, 1.0}},
    {"quintOutIn",
     {0.0, 0.04803960160000009, 0.3361599999999999, 0.484375, 0.49794238683127573, 0.49984, 0.5, 0.50016,
      0.515625, 0.6638400000000001, 0.9519603983999999, 1.0}},
    {"expoIn",
     {0.0, 0.0010466537720080988, 0.001953125, 0.005524271728019904, 0.009843133202303688,
      0.015625000000000007, 0.03125, 0.06249999999999998, 0.1767766952966369, 0.5000000000000001,
      0.9330329915368074, 1.0}},
    {"expoOut",
     {0.0, 0.06696700846319259, 0.5, 0.8232233047033631, 0.9007874342519875, 0.9375, 0.96875, 0.984375,
      0.99447572827198, 0.998046875, 0.9989533462279919, 1.0}},
    {"expoInOut",
     {0.0, 0.000560887868650896, 0.0019531249999999987, 0.015625, 0.04960628287400621, 0.12500000000000003,
      0.5, 0.875, 0.984375, 0.998046875, 0.9994391121313491, 1.0}},
    {"expoOutIn",
     {0.0, 0.06472471835193794, 0.375, 0.484375, 0.49507843339884816, 0.498046875, 0.5, 0.501953125, 0.515625,
      0.625, 0.9352752816480621, 1.0}},
    {"circIn",
     {0.0, 5.000125006249245e-05, 0.005012562893380035, 0.031754163448145745, 0.057190958417936644,
      0.08348486100883201, 0.1339745962155614, 0.19999999999999996, 0.3385621722338523, 0.5641101056459328,
      0.858932640203341, 1.0}},
    {"circOut",
     {0.0, 0.14106735979665885, 0.43588989435406733, 0.6614378277661477, 0.7453559924999299, 0.8,
      0.8660254037844386, 0.916515138991168, 0.9682458365518543, 0.99498743710662, 0.9999499987499375, 1.0}},
    {"circInOut",
     {-0.0, 0.00010001000200049459, 0.010102051443364402, 0.0669872981077807, 0.12732200375003505,
      0.20000000000000007, 0.5, 0.7999999999999999, 0.9330127018922193, 0.9898979485566356,
      0.9998999899979994, 1.0}},
    {"circOutIn",
     {0.0, 0.0994987437106621, 0.29999999999999993, 0.4330127018922193, 0.4714045207910317,
      0.4898979485566356, 0.5, 0.5101020514433644, 0.5669872981077807, 0.7000000000000001, 0.9005012562893379,
      1.0}},
    {"bounceIn",
     {0.0, 0.006118750000000062, 0.01187500000000008, 0.02734375, 0.13888888888888873, 0.22750000000000004,
      0.234375, 0.09000000000000008, 0.52734375, 0.9243750000000001, 0.99924375, 1.0}},
    {"bounceOut",
     {0.0, 0.0007562500000000001, 0.07562500000000001, 0.47265625, 0.8402777777777777, 0.9099999999999999,
      0.765625, 0.7725, 0.97265625, 0.9881249999999999, 0.9938812499999999, 1.0}},
    {"bounceInOut",
     {0.0, 0.005362499999999992, 0.030000000000000027, 0.1171875, 0.07986111111111105, 0.3487500000000001,
      0.5, 0.6512499999999999, 0.8828125, 0.97, 0.9946375000000001, 1.0}},
    {"bounceOutIn",
     {0.0, 0.0015125000000000002, 0.15125000000000002, 0.3828125, 0.4305555555555556, 0.47, 0.5, 0.53,
      0.6171875, 0.8487500000000001, 0.9984875, 1.0}},
    {"backIn",
     {0.0, -0.00016745642000000002, -0.014314220000000002, -0.06413656250000001, -0.08900592592592595,
      -0.09935168000000003, -0.08769750000000004, -0.02902752000000009, 0.1825903124999999,
      0.5911720199999999, 0.9536218144199997, 1.0}},
    {"backOut",
     {0.0, 0.046378185580000286, 0.4088279800000001, 0.8174096875000001, 0.9557896296296297, 1.02902752,
      1.0876975, 1.09935168, 1.0641365625, 1.01431422, 1.00016745642, 1.0}},
    {"backInOut",
     {0.0, -0.000504602262, -0.037518552000000004, -0.09968184375, -0.0440673703703704, 0.0899257920000001,
      0.5, 0.9100742079999999, 1.09968184375, 1.0375185519999999, 1.000504602262, 1.0}},
    {"backOutIn",
     {0.0, 0.04574597432000016, 0.35290111999999996, 0.54384875, 0.544502962962963, 0.52322528, 0.5,
      0.47677472, 0.45615125, 0.64709888, 0.9542540256799998, 1.0}},
    {"elasticIn",
     {0.0, -0.0003234338027771451, 0.001953125, -0.005524271728019904, 0.0017092421431128787,
      0.015625000000000007, -0.015624999999999997, -0.031249999999999938, 0.08838834764831832,
      -0.24999999999999992, 0.9126439820772133, 1.0}},
    {"elasticOut",
     {0.0, 0.08735601792278669, 1.25, 0.9116116523516814, 0.9239987653211588, 1.03125, 1.015625, 0.984375,
      1.00552427172802, 0.998046875, 1.000323433802777, 1.0}},
    {"elasticInOut",
     {0.0, -5.8628746975547485e-05, -0.0009765624999999996, -0.007812499999999998, 0.03800061733942056,
      -0.06250000000000007, 0.5, 1.0625, 1.0078125, 1.0009765625, 1.0000586287469755, 1.0}},
    {"elasticOutIn",
     {0.0, 0.10235624362630918, 0.5624999999999999, 0.5078125, 0.4991453789284436, 0.5009765625, 0.5,
      0.4990234375, 0.4921875, 0.43749999999999994, 0.8976437563736908, 1.0}},
    {"warpOut", {0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
    {"warpIn", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0}},
    {"warpInOut", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
    {"warpOutIn", {0.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1.0}},
};
// 1.25 -0.24999999999999992 0.765625 0.5078125 0.484375

struct TypeRow {
    const char* name;
    // A type_index is used because a type_info can be neither copied nor stored in an array.
    std::type_index type;
};

// The order is part of the test: row i is compared with Easing::names()[i]. In the last group
// warpOut comes before warpIn, while the other families start with their In curve, so sorting the
// rows alike would break the match. A new curve needs a row at the same position as its name in
// the registry.
const TypeRow easingTypes[] = {{"linear", typeid(Linear)},
                               {"sineIn", typeid(SineIn)},
                               {"sineOut", typeid(SineOut)},
                               {"sineInOut", typeid(SineInOut)},
                               {"sineOutIn", typeid(SineOutIn)},
                               {"quadIn", typeid(QuadIn)},
                               {"quadOut", typeid(QuadOut)},
                               {"quadInOut", typeid(QuadInOut)},
                               {"quadOutIn", typeid(QuadOutIn)},
                               {"cubicIn", typeid(CubicIn)},
                               {"cubicOut", typeid(CubicOut)},
                               {"cubicInOut", typeid(CubicInOut)},
                               {"cubicOutIn", typeid(CubicOutIn)},
                               {"quartIn", typeid(QuartIn)},
                               {"quartOut", typeid(QuartOut)},
                               {"quartInOut", typeid(QuartInOut)},
                               {"quartOutIn", typeid(QuartOutIn)},
                               {"quintIn", typeid(QuintIn)},
                               {"quintOut", typeid(QuintOut)},
                               {"quintInOut", typeid(QuintInOut)},
                               {"quintOutIn", typeid(QuintOutIn)},
                               {"expoIn", typeid(ExpoIn)},
                               {"expoOut", typeid(ExpoOut)},
                               {"expoInOut", typeid(ExpoInOut)},
                               {"expoOutIn", typeid(ExpoOutIn)},
                               {"circIn", typeid(CircIn)},
                               {"circOut", typeid(CircOut)},
                               {"circInOut", typeid(CircInOut)},
                               {"circOutIn", typeid(CircOutIn)},
                               {"bounceIn", typeid(BounceIn)},
                               {"bounceOut", typeid(BounceOut)},
                               {"bounceInOut", typeid(BounceInOut)},
                               {"bounceOutIn", typeid(BounceOutIn)},
                               {"backIn", typeid(BackIn)},
                               {"backOut", typeid(BackOut)},
                               {"backInOut", typeid(BackInOut)},
                               {"backOutIn", typeid(BackOutIn)},
                               {"elasticIn", typeid(ElasticIn)},
                               {"elasticOut", typeid(ElasticOut)},
                               {"elasticInOut", typeid(ElasticInOut)},
                               {"elasticOutIn", typeid(ElasticOutIn)},
                               {"warpOut", typeid(WarpOut)},
                               {"warpIn", typeid(WarpIn)},
                               {"warpInOut", typeid(WarpInOut)},
                               {"warpOutIn", typeid(WarpOutIn)}};

// Finds a curve for the table tests and always returns a usable reference, so a misspelt or
// unregistered name shows up as a test failure and not as a null dereference.
const EasingFunction& curve(const char* name) {
    const EasingFunction* found = Easing::get(name);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns something.
    EXPECT_NE(found, nullptr) << name;
    // Static, because the returned reference must stay valid after the call. The base class
    // answers 0 at the times tried further down, so for a missing curve the nonzero expectations
    // fail as well.
    static const EasingFunction none;
    return found ? *found : none;
}

} // namespace

TEST(Easing, EveryCurveMatchesItsTableBitForBit) {
    for (const EasingRow& row : easingTable) {
        SCOPED_TRACE(row.name);
        // The times set the number of rounds, so a longer sampleTimes would read past the end of
        // each row unless values grows with it.
        for (std::size_t i = 0; i < std::size(sampleTimes); ++i) {
            // The time is printed with six decimals, so a third shows as 0.333333; the comparison
            // itself uses the full value.
            SCOPED_TRACE("t = " + std::to_string(sampleTimes[i]));
            // This is plain == with no tolerance. It treats -0.0 and 0.0 as equal, so the -0.0 at
            // the start of circInOut matches either zero.
            EXPECT_EQ(curve(row.name).apply(sampleTimes[i]), row.values[i]);
        }
    }
}

TEST(Easing, EveryCurveIsExactlyZeroAtTheStartAndOneAtTheEnd) {
    // Goes through the registry's own list and not the table above, so a newly registered curve is
    // covered here without a new row.
    for (std::string_view name : Easing::names()) {
        SCOPED_TRACE(std::string(name));
        const EasingFunction* c = Easing::get(name);
        // Stops the test before the pointer is used.
        ASSERT_NE(c, nullptr);
        // Some formulas need a special case for this. The expoIn values follow 2^(10 * (t - 1)),
        // which would give 2^-10 at 0, about 0.00098, and not 0.
        EXPECT_EQ(c->apply(0), 0.0);
        EXPECT_EQ(c->apply(1), 1.0);
    }
    // The base class is no curve: it stays at 0 even at the end, so the rule checked above holds
    // for the registered curves only.
    const EasingFunction base;
    EXPECT_EQ(base.apply(0.3), 0.0);
    EXPECT_EQ(base.apply(1), 0.0);
}

TEST(Easing, WorkedValues) {
    struct Case {
        const char* name;
        double t;
        double expected;
    };
    // The first group shows that time is not limited to 0..1: quadIn at 2 is 4, and expoIn at -1
    // is 2^(10 * -2) = 2^-20. At 0.5 an Out curve mirrors its In curve, so bounceIn is 1 -
    // 0.765625 = 0.234375 and backOut is 1 + 0.0876975. At 0.25 an OutIn curve is half of its Out
    // curve at 0.5: quartOutIn is (1 - 0.0625) / 2 = 0.46875. That shortcut fails for backInOut,
    // whose dip of -0.09968 is deeper than half of backIn at 0.5, about -0.04385.
    const Case cases[] = {
        // No clamping outside 0..1.
        {"quadIn", 2, 4},
        {"linear", -0.5, -0.5},
        {"expoIn", -1, std::ldexp(1.0, -20)},
        // Midpoints.
        {"sineIn", 0.5, 1 - std::cos(3.141592653589793 / 4)},
        {"quadOut", 0.5, 0.75},
        {"cubicIn", 0.5, 0.125},
        {"expoIn", 0.5, 0.03125},
        {"circOut", 0.5, std::sqrt(0.75)},
        {"bounceOut", 0.5, 0.765625},
        {"bounceIn", 0.5, 0.234375},
        {"backIn", 0.5, -0.0876975},
        {"backOut", 0.5, 1.0876975},
        {"elasticOut", 0.5, 1.015625},
        // A quarter of the way.
        {"quadOutIn", 0.25, 0.375},
        {"cubicOutIn", 0.25, 0.4375},
        {"quartOutIn", 0.25, 0.46875},
        {"quintOutIn", 0.25, 0.484375},
        {"expoOutIn", 0.25, 0.484375},
        {"backInOut", 0.25, -0.09968184375},
        {"backOutIn", 0.25, 0.54384875},
        {"elasticInOut", 0.25, -0.0078125},
        {"elasticOutIn", 0.25, 0.5078125},
        {"elasticOut", 0.1, 1.25},
        {"elasticIn", 0.9, -0.25},
        // The bounces touch 1 where the parabolas meet.
        {"bounceOut", 1 / 2.75, 1},
        {"bounceOut", 2 / 2.75, 1},
        {"bounceOut", 2.5 / 2.75, 1},
        {"bounceOut", 1.5 / 2.75, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.t));
        // Allows a difference of a few units in the last place, since the expected side is worked
        // out by another route than the curve's own. In bounceOut, for instance, 1 / 2.75 is
        // already rounded before it is squared and multiplied by 7.5625, which would give exactly
        // 1 on paper.
        EXPECT_DOUBLE_EQ(curve(c.name).apply(c.t), c.expected);
    }
}

TEST(Easing, ExactValuesAtGuardsAndJumps) {
    struct Case {
        const char* name;
        double t;
        double expected;
    };
    // Covers points where a formula alone would go wrong or where a curve jumps. Halfway through
    // expoOutIn, the plain Out formula would give (1 - 2^-10) / 2 = 0.49951171875, not 0.5. The
    // circ curves take a square root that turns negative outside their range: circIn at 1.5 would
    // need the root of 1 - 2.25, which is NaN, so a fixed number is expected. The warp rows fix
    // the side of each jump: warpInOut is still 0 at 0.4999 and already 1 at 0.5, while warpOutIn
    // rests at 0.5 everywhere between its ends.
    const Case cases[] = {
        {"expoOutIn", 0.5, 0.5},   {"elasticOutIn", 0.5, 0.5}, {"warpOutIn", 0.5, 0.5},
        {"warpInOut", 0.5, 1},     {"circIn", 1.5, 0},         {"circOut", -0.1, 0},
        {"circOut", 2.5, 0},       {"circInOut", -1, 0.5},     {"circInOut", 2, 0.5},
        {"circOutIn", -1, 0},      {"circOutIn", 2, 1},        {"warpIn", 0.999, 0},
        {"warpIn", 1, 1},          {"warpOut", 0, 0},          {"warpOut", 0.001, 1},
        {"warpInOut", 0.4999, 0},  {"warpOutIn", 0, 0},        {"warpOutIn", 0.001, 0.5},
        {"warpOutIn", 0.999, 0.5}, {"warpOutIn", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.t));
        // Exact on purpose, unlike the test of worked values: at a guard or a jump the curve
        // returns a constant, so there is no rounding to allow for.
        EXPECT_EQ(curve(c.name).apply(c.t), c.expected);
    }
}

TEST(Easing, TableHoldsOneInstanceOfEachNamesakeClassInOrder) {
    const auto& names = Easing::names();
    // Must stop the test on a mismatch, because the loop uses one index for both lists and would
    // run past the shorter one.
    ASSERT_EQ(names.size(), std::size(easingTypes));
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(easingTypes[i].name);
        // Checks the position as well as the spelling, so two swapped names fail here even though
        // both exist.
        EXPECT_EQ(names[i], easingTypes[i].name);
        const EasingFunction* c = Easing::get(names[i]);
        // Has to come before the typeid below, which throws std::bad_typeid for a dereferenced
        // null pointer.
        ASSERT_NE(c, nullptr);
        // typeid of the dereferenced pointer gives the class of the actual object and not
        // EasingFunction. A curve registered under a wrong name is caught here even if its values
        // happened to agree.
        EXPECT_EQ(std::type_index(typeid(*c)), easingTypes[i].type);
    }
    // The lookup and the static field must give the same object, not merely two of the same class.
    EXPECT_EQ(Easing::get("quadIn"), Easing::quadIn);
    // Names are case-sensitive.
    EXPECT_EQ(Easing::get("QuadIn"), nullptr);
}

TEST(Easing, WritingByNameKeepsOnlyInstancesOfTheFieldsClass) {
    // Kept for the end of the test, because the field is static and other tests look up the same
    // name.
    const QuadIn* original = Easing::quadIn;
    // A local object, so the registry must not point to it once this test returns.
    const QuadIn other;
    EXPECT_TRUE(Easing::set("quadIn", &other));
    // The registry stores the pointer it is given and makes no copy.
    EXPECT_EQ(Easing::quadIn, &other);
    // Linear is a curve but not a QuadIn, so the field becomes null. The call still returns true,
    // because the result tells whether the name exists and not whether the object was kept.
    EXPECT_TRUE(Easing::set("quadIn", Easing::linear));
    EXPECT_EQ(Easing::quadIn, nullptr);
    // Lookup by name reads the current field, so it now gives null for a name that is still known.
    EXPECT_EQ(Easing::get("quadIn"), nullptr);
    // An unknown name is the case that returns false.
    EXPECT_FALSE(Easing::set("noSuchCurve", Easing::linear));
    // Restores the shared field. The checks above are EXPECTs, so a failure among them does not
    // skip this line and leave quadIn null for later tests.
    EXPECT_TRUE(Easing::set("quadIn", original));
    EXPECT_EQ(Easing::quadIn, original);
}
