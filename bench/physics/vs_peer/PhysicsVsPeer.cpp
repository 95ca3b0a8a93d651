// Times the same scenes in the engine's physics world and in the peer library, both stepped as the
// engine steps its world (10 ms, 3 velocity and 3 position iterations, 3 iterations for the peer, no
// sleeping), and prints one line per scene:
//   pyramid: engine 0.123 ms/step, peer 0.150 ms/step, ratio 0.82 (pairs 0.80-0.85) | <checks>
// then, for the pyramid and the chain, the peer's iterations raised until it passes the same check as
// the engine ("at equal quality"), and the pyramid and the circles at three sizes ("growth").
//
// Run it pinned to one core (taskset -c 7 physics_vs_peer): on a busy machine unpinned runs swing
// widely. Each row times the engine and the peer in alternating blocks of the same scene (engine, peer,
// engine, peer, ...) and gives the ratio of the two medians, with the lowest and highest ratio of a pair,
// so that whatever else loads the machine slows both sides alike.

#include "AllocationCounter.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using physics::common::math::PhVec2;
using physics::dynamics::PhBody;
using physics::dynamics::PhBodyDef;
using physics::dynamics::PhFixtureDef;
using physics::dynamics::PhWorld;

constexpr double stepSeconds = 0.01;
constexpr int iterations = 3;
constexpr double gravity = 10;   // metres per second squared, y grows downwards
constexpr double friction = 0.6; // of every pair of shapes
constexpr int blockSteps = 100;  // steps of one timed block
constexpr int blockPairs = 7;    // engine and peer blocks, alternating

// --- The scenes, described once for both libraries ---

enum class Shape { box, circle };

struct Piece {
    Shape shape;
    double x, y;
    double size; // half-width of a box, radius of a circle
};

struct Wall {
    double x, y, hx, hy;
};

// A revolute joint at the world point (x, y) between pieces a and b; a = -1 stands for the ground.
struct Hinge {
    int a, b;
    double x, y;
};

// A scene's judgement of one run: what it measured, and whether the run passed.
struct Verdict {
    std::string text;
    bool passed = false;
    double measure = 0; // what the check measured; larger is worse
};

Verdict verdict(bool passed, const char* format, double value, const char* good, const char* bad) {
    char text[96];
    std::snprintf(text, sizeof text, format, value, passed ? good : bad);
    return {text, passed, value};
}

struct Scene {
    std::string name;
    int warmSteps; // until the scene has all its contacts and the step allocates nothing
    std::vector<Wall> walls;
    std::vector<Piece> pieces;
    // Judges the positions after the timed steps, given the positions before them.
    std::function<Verdict(const std::vector<PhVec2>& start, const std::vector<PhVec2>& before,
                          const std::vector<PhVec2>& after)>
        check;
    std::vector<Hinge> hinges;
};

// Rows of unit boxes, each row 1.02 m apart sideways so that neighbours in a row do not touch. It
// stands while its top box moves less than 0.05 m during the 7 s of timed steps: a stack that settles
// into its contacts during the warm-up still stands, one that keeps sinking does not.
Scene pyramid(int rows) {
    Scene s{"pyramid", 100, {{0, 0, 40, 0.5}}, {}, {}, {}};
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < rows - row; ++i) {
            s.pieces.push_back({Shape::box, (i - (rows - row - 1) * 0.5) * 1.02, -1.005 - row * 1.005, 0.5});
        }
    }
    s.check = [](const std::vector<PhVec2>&, const std::vector<PhVec2>& before,
                 const std::vector<PhVec2>& after) {
        const double moved = (after.back() - before.back()).length();
        return verdict(moved < 0.05, "top box moved %.4f m while timed: %s", moved, "still stands",
                       "SINKING");
    };
    return s;
}

// Circles of radius 0.25 dropped in rows of `columns` into a box as wide as a row.
Scene circles(int columns, int rows) {
    const double half = columns * 0.5;
    Scene s{"circles", 600, {{0, 0, half, 0.5}, {-half - 0.5, -40, 0.5, 40}, {half + 0.5, -40, 0.5, 40}},
            {},        {},  {}};
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < columns; ++i) {
            s.pieces.push_back(
                {Shape::circle, 0.5 - half + i * 1.0 + (row % 2) * 0.25, -2 - row * 1.0, 0.25});
        }
    }
    s.check = [half](const std::vector<PhVec2>&, const std::vector<PhVec2>&,
                     const std::vector<PhVec2>& after) {
        int outside = 0;
        for (const PhVec2& p : after) {
            outside += !(p.x > -half && p.x < half && p.y < -0.5 && p.y > -80);
        }
        char text[96];
        std::snprintf(text, sizeof text, "%d of %zu bodies left the box: %s", outside, after.size(),
                      outside == 0 ? "ok" : "FAILED");
        return Verdict{text, outside == 0, static_cast<double>(outside)};
    };
    return s;
}

Scene resting() {
    Scene s{"resting", 100, {{0, 0, 300, 0.5}}, {}, {}, {}};
    for (int i = 0; i < 500; ++i) {
        s.pieces.push_back({Shape::box, -274.5 + i * 1.1, -1.005, 0.5});
    }
    s.check = [](const std::vector<PhVec2>&, const std::vector<PhVec2>& before,
                 const std::vector<PhVec2>& after) {
        double worst = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            const PhVec2 d = after[i] - before[i];
            worst = std::max(worst, std::sqrt(d.x * d.x + d.y * d.y));
        }
        return verdict(worst < 0.005, "largest move while timed %.5f m: %s", worst, "at rest", "MOVING");
    };
    return s;
}

// A chain of 100 links (circles of radius 0.25) on revolute joints, hinged to the ground at its left end
// and let fall from the horizontal, so that it swings and folds onto itself.
Scene chain() {
    const PhVec2 pivot(0, -30);
    const double radius = 0.25;
    Scene s{"chain", 100, {}, {}, {}, {}};
    for (int i = 0; i < 100; ++i) {
        s.pieces.push_back({Shape::circle, pivot.x + radius + i * 2 * radius, pivot.y, radius});
        s.hinges.push_back({i - 1, i, pivot.x + i * 2 * radius, pivot.y});
    }
    // Hinged at their touching points, neighbouring centres lie at most 2 radii apart while the joints hold;
    // the chain holds while no link stretches by 0.1 m at the end of any timed block.
    s.check = [pivot, radius](const std::vector<PhVec2>&, const std::vector<PhVec2>&,
                              const std::vector<PhVec2>& after) {
        double stretch = (after[0] - pivot).length() - radius;
        for (size_t i = 1; i < after.size(); ++i) {
            stretch = std::max(stretch, (after[i] - after[i - 1]).length() - 2 * radius);
        }
        return verdict(stretch < 0.1, "largest stretch of a link %.4f m: %s", stretch, "held", "TORN");
    };
    return s;
}

// --- The engine ---

class EngineWorld {
public:
    explicit EngineWorld(const Scene& scene) : m_world(PhVec2(0, gravity), false) {
        physics::dynamics::PhContactFilter::setCollisionMap({{true, true, true, true},
                                                             {true, true, true, true},
                                                             {true, true, true, true},
                                                             {true, true, true, true}});
        physics::collision::PhAABB everywhere;
        everywhere.lowerBound.set(-1000, -1000);
        everywhere.upperBound.set(1000, 1000);
        m_world.setScreenBounds(everywhere);
        for (const Wall& w : scene.walls) {
            PhBodyDef def;
            def.position.set(w.x, w.y);
            physics::collision::shapes::PhPolygonShape shape;
            shape.setAsBox(w.hx, w.hy);
            add(m_world.createBody(def), shape, 0);
        }
        for (const Piece& p : scene.pieces) {
            PhBodyDef def;
            def.type = PhBody::ph_dynamicBody;
            def.position.set(p.x, p.y);
            def.allowSleep = false;
            PhBody* b = m_world.createBody(def);
            if (p.shape == Shape::box) {
                physics::collision::shapes::PhPolygonShape shape;
                shape.setAsBox(p.size, p.size);
                add(b, shape, 1);
            } else {
                add(b, physics::collision::shapes::PhCircleShape(p.size), 1);
            }
            m_bodies.push_back(b);
        }
        for (const Hinge& h : scene.hinges) {
            physics::dynamics::joints::PhRevoluteJointDef def;
            def.initialize(h.a < 0 ? m_world.getGroundBody() : m_bodies[static_cast<size_t>(h.a)],
                           m_bodies[static_cast<size_t>(h.b)], PhVec2(h.x, h.y));
            m_world.createJoint(def);
        }
    }
    void step() {
        m_world.step(stepSeconds, iterations, iterations);
        m_world.clearForces();
    }
    std::vector<PhVec2> positions() const {
        std::vector<PhVec2> out;
        for (const PhBody* b : m_bodies) {
            out.push_back(b->getPosition());
        }
        return out;
    }

private:
    static void add(PhBody* b, const physics::collision::shapes::PhShape& shape, double density) {
        PhFixtureDef def;
        def.shape = &shape;
        def.density = density;
        def.friction = friction;
        b->createFixture(def);
    }
    PhWorld m_world;
    std::vector<PhBody*> m_bodies;
};

// --- The peer ---

class PeerWorld {
public:
    PeerWorld(const Scene& scene, int peerIterations) : m_space(cpSpaceNew()) {
        cpSpaceSetIterations(m_space, peerIterations);
        cpSpaceSetGravity(m_space, cpv(0, gravity));
        cpSpaceSetCollisionSlop(m_space, 0.005); // the engine's ph_linearSlop
        cpBody* ground = cpSpaceGetStaticBody(m_space);
        for (const Wall& w : scene.walls) {
            add(cpBoxShapeNew2(ground, cpBBNew(w.x - w.hx, w.y - w.hy, w.x + w.hx, w.y + w.hy), 0));
        }
        for (const Piece& p : scene.pieces) {
            cpBody* b = nullptr;
            if (p.shape == Shape::box) {
                const double side = 2 * p.size;
                const double mass = side * side;
                b = cpSpaceAddBody(m_space, cpBodyNew(mass, cpMomentForBox(mass, side, side)));
                add(cpBoxShapeNew(b, side, side, 0));
            } else {
                const double mass = 3.141592653589793 * p.size * p.size;
                b = cpSpaceAddBody(m_space, cpBodyNew(mass, cpMomentForCircle(mass, 0, p.size, cpvzero)));
                add(cpCircleShapeNew(b, p.size, cpvzero));
            }
            cpBodySetPosition(b, cpv(p.x, p.y));
            m_bodies.push_back(b);
        }
        for (const Hinge& h : scene.hinges) {
            cpBody* a = h.a < 0 ? ground : m_bodies[static_cast<size_t>(h.a)];
            cpConstraint* c = cpPivotJointNew(a, m_bodies[static_cast<size_t>(h.b)], cpv(h.x, h.y));
            // As the engine's joints, which keep their two bodies from colliding.
            cpConstraintSetCollideBodies(c, cpFalse);
            cpSpaceAddConstraint(m_space, c);
            m_constraints.push_back(c);
        }
    }
    ~PeerWorld() {
        for (cpConstraint* c : m_constraints) {
            cpSpaceRemoveConstraint(m_space, c);
            cpConstraintFree(c);
        }
        for (cpShape* s : m_shapes) {
            cpSpaceRemoveShape(m_space, s);
            cpShapeFree(s);
        }
        for (cpBody* b : m_bodies) {
            cpSpaceRemoveBody(m_space, b);
            cpBodyFree(b);
        }
        cpSpaceFree(m_space);
    }
    PeerWorld(const PeerWorld&) = delete;
    PeerWorld& operator=(const PeerWorld&) = delete;

    void step() { cpSpaceStep(m_space, stepSeconds); }
    std::vector<PhVec2> positions() const {
        std::vector<PhVec2> out;
        for (cpBody* b : m_bodies) {
            const cpVect p = cpBodyGetPosition(b);
            out.push_back(PhVec2(p.x, p.y));
        }
        return out;
    }

private:
    void add(cpShape* shape) {
        // The peer multiplies the two frictions of a pair where the engine takes their square root.
        cpShapeSetFriction(shape, std::sqrt(friction));
        cpSpaceAddShape(m_space, shape);
        m_shapes.push_back(shape);
    }
    cpSpace* m_space;
    std::vector<cpBody*> m_bodies;
    std::vector<cpShape*> m_shapes;
    std::vector<cpConstraint*> m_constraints;
};

// --- Timing ---

using Clock = std::chrono::steady_clock;

struct Row {
    std::string label;
    int peerIterations = iterations;
    bool equalQuality = false; // the peer's iterations raised to pass the engine's check
    double engineMs = 0;       // median of the blocks, per step
    double peerMs = 0;
    double lowRatio = 0; // of the pairs of blocks
    double highRatio = 0;
    long engineAllocationsPerStep = 0;
    Verdict engineCheck;
    Verdict peerCheck;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The timed steps of one block, apart so that a profiler can be told to look at them alone.
template <class World>
[[gnu::noinline]] double stepTimed(World& world) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < blockSteps; ++i) {
        world.step();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / blockSteps;
}

template <class World>
std::vector<PhVec2> warm(World& world, const Scene& scene) {
    for (int i = 0; i < scene.warmSteps; ++i) {
        world.step();
    }
    return world.positions();
}

// Keeps the worst verdict of a run.
void judge(Verdict& kept, const Verdict& latest) {
    if (kept.text.empty() || latest.measure >= kept.measure) {
        kept = latest;
    }
}

// Both worlds warmed, then timed in alternating blocks; each world is judged after every block.
Row timeScene(const std::string& label, const Scene& scene, int peerIterations) {
    EngineWorld engine(scene);
    PeerWorld peer(scene, peerIterations);
    const std::vector<PhVec2> start = engine.positions();
    const std::vector<PhVec2> engineBefore = warm(engine, scene);
    const std::vector<PhVec2> peerBefore = warm(peer, scene);

    Row row;
    std::vector<double> engineMs;
    std::vector<double> peerMs;
    std::vector<double> ratios;
    long engineAllocations = 0;
    for (int pair = 0; pair < blockPairs; ++pair) {
        const long before = static_cast<long>(bench::allocationCount());
        engineMs.push_back(stepTimed(engine));
        engineAllocations += static_cast<long>(bench::allocationCount()) - before;
        peerMs.push_back(stepTimed(peer));
        ratios.push_back(engineMs.back() / peerMs.back());
        // Judged after every block: a chain that tears and folds back together has still torn.
        judge(row.engineCheck, scene.check(start, engineBefore, engine.positions()));
        judge(row.peerCheck, scene.check(start, peerBefore, peer.positions()));
    }
    row.label = label;
    row.engineMs = median(engineMs);
    row.peerMs = median(peerMs);
    row.lowRatio = *std::min_element(ratios.begin(), ratios.end());
    row.highRatio = *std::max_element(ratios.begin(), ratios.end());
    row.engineAllocationsPerStep = engineAllocations / (blockPairs * blockSteps);
    return row;
}

// Whether the peer at this many iterations passes the scene's check over as many steps as a timed row.
bool peerPasses(const Scene& scene, int peerIterations) {
    PeerWorld peer(scene, peerIterations);
    const std::vector<PhVec2> start = peer.positions();
    const std::vector<PhVec2> before = warm(peer, scene);
    for (int pair = 0; pair < blockPairs; ++pair) {
        for (int i = 0; i < blockSteps; ++i) {
            peer.step();
        }
        if (!scene.check(start, before, peer.positions()).passed) {
            return false;
        }
    }
    return true;
}

void print(const Row& row) {
    const double ratio = row.engineMs / row.peerMs;
    if (row.equalQuality) {
        std::printf(
            "%s at equal quality: peer needs %d iterations, ratio %.2f (pairs %.2f-%.2f) | engine %.3f "
            "ms/step, peer %.3f ms/step",
            row.label.c_str(), row.peerIterations, ratio, row.lowRatio, row.highRatio, row.engineMs,
            row.peerMs);
    } else {
        std::printf("%s: engine %.3f ms/step, peer %.3f ms/step, ratio %.2f (pairs %.2f-%.2f)",
                    row.label.c_str(), row.engineMs, row.peerMs, ratio, row.lowRatio, row.highRatio);
    }
    std::printf(" | engine: %s, %ld allocations/step | peer: %s\n", row.engineCheck.text.c_str(),
                row.engineAllocationsPerStep, row.peerCheck.text.c_str());
}

constexpr int mostPeerIterations = 200;

// The peer's iterations raised until it passes the check the engine passes at its usual settings; none
// when it fails at every count tried.
bool timeEqualQuality(const Scene& scene, Row& row) {
    for (const int n : {3, 5, 10, 20, 30, 50, 100, mostPeerIterations}) {
        if (peerPasses(scene, n)) {
            row = timeScene(scene.name, scene, n);
            row.peerIterations = n;
            row.equalQuality = true;
            return true;
        }
    }
    return false;
}

void registerRow(const std::string& label, std::function<Scene()> make, int peerIterations,
                 std::vector<Row>& rows) {
    benchmark::RegisterBenchmark(("BM_" + label).c_str(),
                                 [=, &rows](benchmark::State& state) {
                                     for (auto _ : state) {
                                         rows.push_back(timeScene(label, make(), peerIterations));
                                     }
                                     const Row& row = rows.back();
                                     state.counters["engine_ms"] = row.engineMs;
                                     state.counters["peer_ms"] = row.peerMs;
                                     state.counters["ratio"] = row.engineMs / row.peerMs;
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Row> rows;
    // Today's settings for both.
    registerRow(
        "pyramid", [] { return pyramid(20); }, iterations, rows);
    registerRow(
        "circles", [] { return circles(40, 25); }, iterations, rows);
    registerRow("resting", resting, iterations, rows);
    registerRow("chain", chain, iterations, rows);
    // Growth with the scene.
    for (const int n : {10, 20, 40}) {
        registerRow(
            "pyramid " + std::to_string(n) + " rows", [n] { return pyramid(n); }, iterations, rows);
    }
    const std::pair<int, int> grids[] = {{25, 10}, {40, 25}, {80, 50}};
    for (const auto& [columns, rowCount] : grids) {
        registerRow(
            "circles " + std::to_string(columns * rowCount),
            [columns, rowCount] { return circles(columns, rowCount); }, iterations, rows);
    }
    // The peer at the iterations it needs to pass the engine's check.
    for (const auto& [name, make] :
         {std::pair<const char*, Scene (*)()>{"pyramid", [] { return pyramid(20); }},
          std::pair<const char*, Scene (*)()>{"chain", chain}}) {
        benchmark::RegisterBenchmark((std::string("BM_") + name + " at equal quality").c_str(),
                                     [make, name, &rows](benchmark::State& state) {
                                         for (auto _ : state) {
                                             Row row;
                                             if (timeEqualQuality(make(), row)) {
                                                 rows.push_back(row);
                                             } else {
                                                 std::printf(
                                                     "%s at equal quality: the peer fails its check at "
                                                     "every count up to %d iterations\n",
                                                     name, mostPeerIterations);
                                             }
                                         }
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n");
    for (const Row& row : rows) {
        print(row);
    }
    return 0;
}
