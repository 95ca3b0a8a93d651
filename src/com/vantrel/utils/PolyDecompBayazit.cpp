#include "com/vantrel/utils/PolyDecompBayazit.h"

#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace com::vantrel::utils {

namespace {

// The smallest positive normal double: closer points coincide, smaller determinants mean parallel.
constexpr double tiny = 2.2250738585072014e-308;
constexpr double largest = std::numeric_limits<double>::max();

} // namespace

PolyDecompBayazit::PolyDecompBayazit(const std::vector<Point>& outline) : points(outline) {
    combineClosePoints();
    combineColinearPoints();
    makeCCW();
}

const PolyDecompBayazit::Point& PolyDecompBayazit::at(int i) const {
    const int n = count();
    if (n == 0) {
        throw runtime::TextError("Mod by 0 Error.");
    }
    return points[static_cast<std::size_t>(((i % n) + n) % n)];
}

bool PolyDecompBayazit::isReflex(int i) const {
    return right(at(i - 1), at(i), at(i + 1));
}

PolyDecompBayazit PolyDecompBayazit::polyFromRange(int lower, int upper) const {
    return PolyDecompBayazit(rangePoints(lower, upper));
}

std::vector<PolyDecompBayazit::Point> PolyDecompBayazit::rangePoints(int lower, int upper) const {
    std::vector<Point> range;
    if (lower < upper) {
        range.assign(points.begin() + lower, points.begin() + upper + 1);
    } else {
        range.assign(points.begin() + lower, points.end());
        range.insert(range.end(), points.begin(), points.begin() + upper + 1);
    }
    return range;
}

void PolyDecompBayazit::combineClosePoints() {
    const int n = count();
    std::vector<Point> kept;
    kept.reserve(points.size());
    for (int k = 0; k < n; ++k) {
        if (sqdist(at(k), at(k + 1)) > tiny) {
            kept.push_back(at(k));
        }
    }
    points = std::move(kept);
}

void PolyDecompBayazit::combineColinearPoints() {
    const int n = count();
    std::vector<Point> kept;
    kept.reserve(points.size());
    for (int k = 0; k < n; ++k) {
        if (getIntersection(at(k - 1), at(k), at(k), at(k + 1))) {
            kept.push_back(at(k));
        }
    }
    points = std::move(kept);
}

void PolyDecompBayazit::makeCCW() {
    const int n = count();
    if (n == 0) {
        // Every point coincided or lay on one line: there is no area to split.
        runtime::trace("PolyDecompBayazit: polygon has no points left after removing close and colinear "
                       "points; no pieces made");
        return;
    }
    int e = 0;
    for (int k = 1; k < n; ++k) {
        if (at(k).y < at(e).y || (at(k).y == at(e).y && at(k).x > at(e).x)) {
            e = k;
        }
    }
    if (!left(at(e - 1), at(e), at(e + 1))) {
        std::reverse(points.begin(), points.end());
    }
}

void PolyDecompBayazit::decompose(const PieceCallback& callback) {
    int splitsLeft = 4 * count() + 16;
    decompose(callback, 0, splitsLeft);
}

void PolyDecompBayazit::decompose(const PieceCallback& callback, int depth, int& splitsLeft) {
    const int n = count();
    if (n < 3) {
        return;
    }
    int i = 0;
    while (i < n && !isReflex(i)) {
        ++i;
    }
    if (i == n) {
        callback(*this);
        return;
    }
    // Traced once; from then on every piece still waiting is handed over unsplit.
    const auto handOver = [&](const char* why) {
        if (splitsLeft >= 0) {
            runtime::trace(std::string("PolyDecompBayazit: ") + why + " (" + std::to_string(n) +
                           "-vertex piece at depth " + std::to_string(depth) +
                           "); pieces handed over as they are");
        }
        splitsLeft = -1;
        callback(*this);
    };
    if (depth >= maxDepth || splitsLeft <= 0) {
        handOver("splitting does not converge");
        return;
    }
    --splitsLeft;

    // The nearest crossings of the lines through the two edges at i with the other edges.
    double lowerDist = largest;
    double upperDist = largest;
    int lowerIndex = 0;
    int upperIndex = 0;
    std::optional<Point> lowerPoint;
    std::optional<Point> upperPoint;
    for (int j = 0; j < n; ++j) {
        if (left(at(i - 1), at(i), at(j)) && rightOn(at(i - 1), at(i), at(j - 1))) {
            const std::optional<Point> p = getIntersection(at(i - 1), at(i), at(j), at(j - 1));
            if (p && right(at(i + 1), at(i), *p)) {
                const double d = sqdist(at(i), *p);
                if (d < lowerDist) {
                    lowerDist = d;
                    lowerPoint = p;
                    lowerIndex = j;
                }
            }
        }
        if (left(at(i + 1), at(i), at(j + 1)) && rightOn(at(i + 1), at(i), at(j))) {
            const std::optional<Point> p = getIntersection(at(i + 1), at(i), at(j), at(j + 1));
            if (p && left(at(i - 1), at(i), *p)) {
                const double d = sqdist(at(i), *p);
                if (d < upperDist) {
                    upperDist = d;
                    upperPoint = p;
                    upperIndex = j;
                }
            }
        }
    }

    std::optional<PolyDecompBayazit> first;
    std::optional<PolyDecompBayazit> second;
    if (lowerPoint && upperPoint && (upperIndex + 1) % n == lowerIndex) {
        // No vertex between the crossings: cut to the middle of the two.
        // The new point joins each piece before its clean-up: cleaned without it, a piece's outline can
        // look reversed and be turned round, and the point appended afterwards would then twist it.
        const Point m{(lowerPoint->x + upperPoint->x) * 0.5, (lowerPoint->y + upperPoint->y) * 0.5};
        std::vector<Point> firstPoints = rangePoints(i, upperIndex);
        firstPoints.push_back(m);
        first.emplace(firstPoints);
        std::vector<Point> secondPoints = rangePoints(lowerIndex, i);
        secondPoints.push_back(m);
        second.emplace(secondPoints);
    } else {
        // Cut to the nearest vertex inside the reflex cone.
        if (lowerIndex > upperIndex) {
            upperIndex += n;
        }
        // A vertex that the chord could only reach by leaving the polygon is passed over, so pieces
        // never overlap; when no vertex of the cone is visible, the nearest one is taken all the same.
        double closestDist = largest;
        int closestIndex = 0;
        double anyDist = largest;
        int anyIndex = 0;
        for (int j = lowerIndex; j <= upperIndex; ++j) {
            // A chord from i to itself would split nothing.
            if (j % n != i && leftOn(at(i - 1), at(i), at(j)) && rightOn(at(i + 1), at(i), at(j))) {
                const double d = sqdist(at(i), at(j));
                if (d < anyDist) {
                    anyDist = d;
                    anyIndex = j % n;
                }
                if (d < closestDist && canSee(i, j % n)) {
                    closestDist = d;
                    closestIndex = j % n;
                }
            }
        }
        if (anyDist == largest) {
            // Only input that is not a simple polygon leaves the cone without a vertex.
            handOver("no vertex to split at");
            return;
        }
        if (closestDist == largest) {
            closestIndex = anyIndex;
        }
        first = polyFromRange(i, closestIndex);
        second = polyFromRange(closestIndex, i);
    }

    if (first->points.size() < second->points.size()) {
        first->decompose(callback, depth + 1, splitsLeft);
        second->decompose(callback, depth + 1, splitsLeft);
    } else {
        second->decompose(callback, depth + 1, splitsLeft);
        first->decompose(callback, depth + 1, splitsLeft);
    }
}

bool PolyDecompBayazit::canSee(int i, int j) const {
    const int n = count();
    const Point& a = at(i);
    const Point& b = at(j);
    for (int k = 0; k < n; ++k) {
        if (k == i || k == j) {
            continue;
        }
        const Point& p = at(k);
        // A vertex on the chord itself blocks it as well as an edge across it.
        if (area(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
            std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y)) {
            return false;
        }
        const int k1 = (k + 1) % n;
        if (k1 == i || k1 == j) {
            continue;
        }
        const Point& q = at(k1);
        const bool across = (left(a, b, p) && right(a, b, q)) || (right(a, b, p) && left(a, b, q));
        const bool straddles = (left(p, q, a) && right(p, q, b)) || (right(p, q, a) && left(p, q, b));
        if (across && straddles) {
            return false;
        }
    }
    return true;
}

double PolyDecompBayazit::area(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

bool PolyDecompBayazit::left(const Point& a, const Point& b, const Point& c) {
    return area(a, b, c) > 0;
}
bool PolyDecompBayazit::leftOn(const Point& a, const Point& b, const Point& c) {
    return area(a, b, c) >= 0;
}
bool PolyDecompBayazit::right(const Point& a, const Point& b, const Point& c) {
    return area(a, b, c) < 0;
}
bool PolyDecompBayazit::rightOn(const Point& a, const Point& b, const Point& c) {
    return area(a, b, c) <= 0;
}

double PolyDecompBayazit::sqdist(const Point& a, const Point& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

std::optional<PolyDecompBayazit::Point> PolyDecompBayazit::getIntersection(const Point& start1,
                                                                           const Point& end1,
                                                                           const Point& start2,
                                                                           const Point& end2) {
    const double a1 = end1.y - start1.y;
    const double b1 = start1.x - end1.x;
    const double c1 = a1 * start1.x + b1 * start1.y;
    const double a2 = end2.y - start2.y;
    const double b2 = start2.x - end2.x;
    const double c2 = a2 * start2.x + b2 * start2.y;
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) > tiny) {
        return Point{(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
    }
    return std::nullopt;
}

} // namespace com::vantrel::utils
