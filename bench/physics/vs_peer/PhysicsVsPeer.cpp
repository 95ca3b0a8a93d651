// Times the same scenes in the engine's physics world and in the peer library, both stepped as the
// engine steps its world (10 ms, 3 velocity iterations, no sleeping), and prints one line per scene:
//   pyramid: engine 0.123 ms/step, peer 0.150 ms/step, ratio 0.82 | <the scene's check after the steps>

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
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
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
constexpr int timedSteps = 500;
constexpr int repetitions = 3;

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

struct Scene {
    std::string name;
    int warmSteps; // until the scene has all its contacts and the step allocates nothing
    std::vector<Wall> walls;
    std::vector<Piece> pieces;
    // Judges the positions after the timed steps, given the positions before them.
    std::function<std::string(const std::vector<PhVec2>& start, const std::vector<PhVec2>& before,
                              const std::vector<PhVec2>& after)>
        check;
    std::vector<Hinge> hinges;
};

Scene pyramid() {
    Scene s{"pyramid", 100, {{0, 0, 40, 0.5}}, {}, {}, {}};
    const int rows = 20;
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < rows - row; ++i) {
            s.pieces.push_back({Shape::box, (i - (rows - row - 1) * 0.5) * 1.02, -1.005 - row * 1.005, 0.5});
        }
    }
    s.check = [](const std::vector<PhVec2>& start, const std::vector<PhVec2>&,
                 const std::vector<PhVec2>& after) {
        const PhVec2 d = after.back() - start.back();
        const double moved = std::sqrt(d.x * d.x + d.y * d.y);
        char text[96];
        std::snprintf(text, sizeof text, "top box moved %.3f m: %s", moved,
                      moved < 0.5 ? "still stands" : "FELL");
        return std::string(text);
    };
    return s;
}

Scene circles() {
    Scene s{"circles", 600, {{0, 0, 20, 0.5}, {-20.5, -40, 0.5, 40}, {20.5, -40, 0.5, 40}}, {}, {}, {}};
    for (int row = 0; row < 25; ++row) {
        for (int i = 0; i < 40; ++i) {
            s.pieces.push_back({Shape::circle, -19.5 + i * 1.0 + (row % 2) * 0.25, -2 - row * 1.0, 0.25});
        }
    }
    s.check = [](const std::vector<PhVec2>&, const std::vector<PhVec2>&, const std::vector<PhVec2>& after) {
        int outside = 0;
        for (const PhVec2& p : after) {
            outside += !(p.x > -20 && p.x < 20 && p.y < -0.5 && p.y > -80);
        }
        char text[96];
        std::snprintf(text, sizeof text, "%d of %zu bodies left the box: %s", outside, after.size(),
                      outside == 0 ? "ok" : "FAILED");
        return std::string(text);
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
        char text[96];
        std::snprintf(text, sizeof text, "largest move while timed %.5f m: %s", worst,
                      worst < 0.005 ? "at rest" : "MOVING");
        return std::string(text);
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
    // Hinged at their touching points, neighbouring centres lie at most 2 radii apart while the joints hold.
    s.check = [pivot, radius](const std::vector<PhVec2>&, const std::vector<PhVec2>&,
                              const std::vector<PhVec2>& after) {
        double stretch = (after[0] - pivot).length() - radius;
        for (size_t i = 1; i < after.size(); ++i) {
            stretch = std::max(stretch, (after[i] - after[i - 1]).length() - 2 * radius);
        }
        char text[96];
        std::snprintf(text, sizeof text, "largest stretch of a link %.4f m: %s", stretch,
                      stretch < 0.05 ? "held" : "TORN");
        return std::string(text);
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
    explicit PeerWorld(const Scene& scene) : m_space(cpSpaceNew()) {
        cpSpaceSetIterations(m_space, iterations);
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

struct Outcome {
    double msPerStep = 0;
    std::string check;
    long allocationsPerStep = 0;
};

std::map<std::string, Outcome> g_outcomes;

// The timed steps, apart so that a profiler can be told to look at them alone.
template <class World>
[[gnu::noinline]] void stepTimed(benchmark::State& state, World& world) {
    for (auto _ : state) {
        world.step();
    }
}

template <class World>
void runScene(benchmark::State& state, Scene (*make)(), const char* side) {
    const Scene scene = make();
    World world(scene);
    const std::vector<PhVec2> start = world.positions();
    for (int i = 0; i < scene.warmSteps; ++i) {
        world.step();
    }
    const std::vector<PhVec2> before = world.positions();
    const long allocationsBefore = static_cast<long>(bench::allocationCount());
    stepTimed(state, world);
    Outcome& o = g_outcomes[scene.name + "/" + side];
    o.allocationsPerStep = (static_cast<long>(bench::allocationCount()) - allocationsBefore) /
                           static_cast<long>(state.iterations());
    o.check = scene.check(start, before, world.positions());
}

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            // The fastest repetition: the least disturbed by whatever else the machine runs.
            double& best = g_outcomes[run.run_name.function_name.substr(3)].msPerStep;
            const double ms = run.GetAdjustedRealTime();
            best = best == 0 ? ms : std::min(best, ms);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void registerScene(const char* name, Scene (*make)()) {
    benchmark::RegisterBenchmark((std::string("BM_") + name + "/engine").c_str(),
                                 [make](benchmark::State& s) { runScene<EngineWorld>(s, make, "engine"); })
        ->Iterations(timedSteps)
        ->Repetitions(repetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_") + name + "/peer").c_str(),
                                 [make](benchmark::State& s) { runScene<PeerWorld>(s, make, "peer"); })
        ->Iterations(timedSteps)
        ->Repetitions(repetitions)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, Scene (*)()> scenes[] = {
        {"pyramid", pyramid}, {"circles", circles}, {"resting", resting}, {"chain", chain}};
    for (const auto& [name, make] : scenes) {
        registerScene(name, make);
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    for (const auto& [name, make] : scenes) {
        const Outcome& engine = g_outcomes[std::string(name) + "/engine"];
        const Outcome& peer = g_outcomes[std::string(name) + "/peer"];
        if (engine.msPerStep == 0 || peer.msPerStep == 0) {
            continue;
        }
        std::printf(
            "%s: engine %.3f ms/step, peer %.3f ms/step, ratio %.2f | engine: %s, %ld allocations/step | "
            "peer: %s\n",
            name, engine.msPerStep, peer.msPerStep, engine.msPerStep / peer.msPerStep, engine.check.c_str(),
            engine.allocationsPerStep, peer.check.c_str());
    }
    return 0;
}
