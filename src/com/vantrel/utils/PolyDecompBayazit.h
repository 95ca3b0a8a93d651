#pragma once

#include "platform/geom/Point.h"

#include <functional>
#include <optional>
#include <vector>

namespace com::vantrel::utils {

// Splits a simple polygon into convex pieces (Bayazit's method), since physics shapes must be convex.
// Construction cleans the outline up: close and colinear vertices go, and the order is made to turn left
// at the extreme vertex.
class PolyDecompBayazit {
public:
    using Point = platform::geom::Point;
    using PieceCallback = std::function<void(PolyDecompBayazit& piece)>;

    // The caller's list is not changed. An outline that the clean-up leaves empty is traced and gives
    // no pieces.
    explicit PolyDecompBayazit(const std::vector<Point>& points);

    // Calls back once for every convex piece, smaller pieces first. Nearly degenerate input can make the
    // splitting go on for ever; past maxDepth levels, or past 4n + 16 splits of an n-vertex polygon, the
    // pieces still being split are traced and handed over as they are.
    void decompose(const PieceCallback& callback);

    // The vertex at i modulo the count; throws on an empty polygon.
    const Point& at(int i) const;
    bool isReflex(int i) const;
    // Vertices lower..upper, wrapping past the end when lower >= upper, cleaned up as a new polygon.
    PolyDecompBayazit polyFromRange(int lower, int upper) const;

    // The construction steps.
    void combineClosePoints();
    void combineColinearPoints();
    void makeCCW();

    // Twice the signed area of the triangle; positive when a, b, c turn left.
    static double area(const Point& a, const Point& b, const Point& c);
    static bool left(const Point& a, const Point& b, const Point& c);
    static bool leftOn(const Point& a, const Point& b, const Point& c);
    static bool right(const Point& a, const Point& b, const Point& c);
    static bool rightOn(const Point& a, const Point& b, const Point& c);
    static double sqdist(const Point& a, const Point& b);
    // Where the infinite lines through the two segments cross; none when they are parallel.
    static std::optional<Point> getIntersection(const Point& start1, const Point& end1, const Point& start2,
                                                const Point& end2);

    static constexpr int maxDepth = 1000;

    std::vector<Point> points;

private:
    void decompose(const PieceCallback& callback, int depth, int& splitsLeft);
    int count() const { return static_cast<int>(points.size()); }
    // Vertices lower..upper, wrapping as polyFromRange does.
    std::vector<Point> rangePoints(int lower, int upper) const;
    // Whether the chord from vertex i to vertex j meets no other edge or vertex on its way.
    bool canSee(int i, int j) const;
};

} // namespace com::vantrel::utils
