/*
 * Checks that PolyDecompBayazit cuts an outline into convex pieces and copes with input that is no
 * proper polygon. The constructor tidies a copy of the outline, and decompose hands each piece to
 * a callback, from which the helper here collects the points. Fixed examples pin the exact pieces
 * and their order, while random simple polygons are judged by convexity and total area. Problems
 * are reported as trace lines, which TraceCapture gathers, so a test can also demand silence.
 */
#include "com/vantrel/utils/PolyDecompBayazit.h"

#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

using com::vantrel::utils::PolyDecompBayazit;
using Point = platform::geom::Point;
using Outline = std::vector<Point>;

namespace {

std::vector<Outline> decompose(const Outline& outline) {
    std::vector<Outline> pieces;
    // Copies the points inside the callback, so the result does not depend on how long a piece
    // lives.
    PolyDecompBayazit(outline).decompose([&](PolyDecompBayazit& piece) { pieces.push_back(piece.points); });
    return pieces;
}

// Sums the cross products of neighbouring points, closing the ring with the modulo. The result is
// positive for counterclockwise outlines with y pointing up and negative for the reverse.
double signedArea(const Outline& outline) {
    double twice = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % outline.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

bool isConvex(const Outline& outline) {
    const int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) {
        // Adding n before the modulo keeps the index of the predecessor from going negative at i =
        // 0.
        const Point& a = outline[static_cast<std::size_t>((i + n - 1) % n)];
        const Point& b = outline[static_cast<std::size_t>(i)];
        const Point& c = outline[static_cast<std::size_t>((i + 1) % n)];
        // A negative area means a turn the wrong way. The small margin lets nearly straight
        // corners pass despite rounding.
        if (PolyDecompBayazit::area(a, b, c) < -1e-9) {
            return false;
        }
    }
    return true;
}

// A star-shaped polygon around the origin: simple by construction.
Outline randomStar(std::mt19937& rng, int vertices) {
    std::uniform_real_distribution<double> radius(2, 10);
    std::uniform_real_distribution<double> jitter(0.1, 0.9);
    Outline outline;
    const double step = 2 * 3.141592653589793 / vertices;
    for (int i = 0; i < vertices; ++i) {
        // Each vertex stays inside its own slice of the circle, so the angles rise strictly.
        // Neighbours are less than 1.8 slices apart, which is 162 degrees for four vertices; with
        // only three the gap could exceed half a turn and leave the origin outside.
        const double angle = (i + jitter(rng)) * step;
        const double r = radius(rng);
        outline.push_back({std::round(r * std::cos(angle) * 8) / 8, std::round(r * std::sin(angle) * 8) / 8});
    }
    return outline;
}

// Bars of random widths and heights on a common base: simple, with many reflex vertices, aligned
// coordinates and edges in line with one another.
Outline randomHistogram(std::mt19937& rng, int bars) {
    std::uniform_int_distribution<int> height(1, 6);
    std::uniform_int_distribution<int> width(1, 3);
    std::vector<std::pair<int, int>> tops;
    int x = 0;
    for (int k = 0; k < bars; ++k) {
        tops.emplace_back(x, height(rng));
        x += width(rng);
    }
    Outline outline = {{0, 0}, {double(x), 0}};
    // The base runs left to right, so the tops are added from right to left to keep the outline
    // counterclockwise. Two neighbouring bars of equal height produce the same point twice, which
    // exercises the removal of repeated vertices.
    for (int k = bars - 1; k >= 0; --k) {
        const int right = k + 1 < bars ? tops[static_cast<std::size_t>(k + 1)].first : x;
        const double top = tops[static_cast<std::size_t>(k)].second;
        outline.push_back({double(right), top});
        outline.push_back({double(tops[static_cast<std::size_t>(k)].first), top});
    }
    return outline;
}

class TraceCapture {
public:
    TraceCapture() {
        runtime::setTraceEnabled(true);
        runtime::setTraceSink([this](const std::string& line) { lines.push_back(line); });
    }
    // The sink holds a pointer to this object and must be taken back before lines is destroyed.
    ~TraceCapture() { runtime::setTraceSink(nullptr); }
    std::vector<std::string> lines;
};

} // namespace

TEST(PolyDecompBayazit, ExamplesGiveTheirPiecesInOrder) {
    struct Case {
        std::string name;
        Outline input;
        std::vector<Outline> pieces;
    };
    // Outlines given clockwise come back reversed, and repeated or in-line vertices disappear. The
    // L is cut from its reflex corner (1, 1) to the existing vertex (0, 0). In the V no input
    // vertex lies below the notch, so the cut from (5, 5) ends at the new point (5, 0), which both
    // pieces share.
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, {{{0, 0}, {1, 0}, {0, 1}}}},
        {"square the other way round", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}}},
        {"repeated vertex", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
        {"vertex inside an edge",
         {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}},
         {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}},
        {"L shape",
         {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
         {{{0, 0}, {2, 0}, {2, 1}, {1, 1}}, {{1, 1}, {1, 2}, {0, 2}, {0, 0}}}},
        {"V notch",
         {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 5}, {4, 10}, {0, 10}},
         {{{10, 0}, {10, 10}, {6, 10}, {5, 5}, {5, 0}}, {{5, 5}, {4, 10}, {0, 10}, {0, 0}, {5, 0}}}},
        {"two points", {{0, 0}, {1, 1}}, {}},
    };
    TraceCapture trace;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decompose(c.input), c.pieces);
    }
}

TEST(PolyDecompBayazit, ConstructionLeavesTheCallersListAlone) {
    const Outline input = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const Outline copy = input;
    PolyDecompBayazit polygon(input);
    EXPECT_EQ(input, copy);
    EXPECT_EQ(polygon.points, (Outline{{1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    // Indexes wrap in both directions: -1 is the last of the four points and 4 is the first again.
    EXPECT_EQ(polygon.at(-1), (Point{0, 0}));
    EXPECT_EQ(polygon.at(4), (Point{1, 0}));
    EXPECT_FALSE(polygon.isReflex(0));
}

TEST(PolyDecompBayazit, AnOutlineWithNoAreaGivesNoPiecesAndATrace) {
    TraceCapture trace;
    for (const Outline& outline :
         {Outline{{3, 3}, {3, 3}, {3, 3}}, Outline{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, Outline{}}) {
        // Each outline must produce exactly one line of its own, so those of the previous one are
        // dropped first.
        trace.lines.clear();
        EXPECT_TRUE(decompose(outline).empty());
        ASSERT_EQ(trace.lines.size(), 1u);
        EXPECT_NE(trace.lines[0].find("no points left"), std::string::npos);
    }
    PolyDecompBayazit empty(Outline{});
    EXPECT_THROW(empty.at(0), runtime::TextError);
}

TEST(PolyDecompBayazit, RandomSimplePolygonsSplitIntoConvexPiecesOfTheSameArea) {
    // The fixed seed makes a failing round repeatable, but the standard leaves the distributions'
    // algorithms open, so another library may draw other polygons.
    std::mt19937 rng(20240101);
    TraceCapture trace;
    for (int round = 0; round < 800; ++round) {
        const Outline outline =
            round % 2 ? randomStar(rng, 4 + round % 40) : randomHistogram(rng, 2 + round % 15);
        SCOPED_TRACE("round " + std::to_string(round));
        const PolyDecompBayazit whole(outline);
        double area = 0;
        for (const Outline& piece : decompose(outline)) {
            EXPECT_TRUE(isConvex(piece));
            area += signedArea(piece);
        }
        // Compares with the tidied points held by the class, since the pieces follow their
        // direction. The tolerance grows with the area, as rounding errors do.
        EXPECT_NEAR(area, signedArea(whole.points), 1e-9 * std::abs(signedArea(whole.points)));
    }
    EXPECT_TRUE(trace.lines.empty());
}

TEST(PolyDecompBayazit, AnOutlineThatCannotBeSplitIsHandedOverAsItIs) {
    TraceCapture trace;
    // Crossing edges: no simple polygon, so the reflex vertex has no vertex to cut to.
    const std::vector<Outline> pieces = decompose({{0, 0}, {4, 0}, {4, 4}, {1, -1}, {0, 4}});
    // The outline comes back reversed although its signed area is +6, so the direction is not
    // decided by the total area. For crossing outlines the sign of signedArea on the result
    // therefore says nothing reliable.
    EXPECT_EQ(pieces, (std::vector<Outline>{{{0, 4}, {1, -1}, {4, 4}, {4, 0}, {0, 0}}}));
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_NE(trace.lines[0].find("handed over as they are"), std::string::npos);
}

TEST(PolyDecompBayazit, DegenerateInputNeverCrashesNorLoopsForEver) {
    std::mt19937 rng(7);
    // A grid of only 7 by 7 positions makes repeated points, straight runs and crossing edges
    // frequent.
    std::uniform_int_distribution<int> coordinate(-3, 3);
    TraceCapture trace;
    for (int round = 0; round < 500; ++round) {
        Outline outline;
        const int n = 3 + round % 12;
        for (int i = 0; i < n; ++i) {
            outline.push_back({double(coordinate(rng)), double(coordinate(rng))});
        }
        int pieces = 0;
        PolyDecompBayazit(outline).decompose([&](PolyDecompBayazit&) { ++pieces; });
        // The limit is generous, 44 for a triangle, and guards against runaway splitting rather
        // than checking the pieces.
        EXPECT_LT(pieces, 4 * n + 32);
    }
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Nothing is expected of the pieces for infinite or NaN coordinates; the call just has to
    // return without throwing.
    decompose({{0, 0}, {inf, 0}, {0, 1}, {nan, 2}});
}
