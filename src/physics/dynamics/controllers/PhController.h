#pragma once

#include "physics/dynamics/controllers/PhControllerEdge.h"

#include <memory>
#include <vector>

namespace physics::dynamics {
class PhBody;
class PhDebugDraw;
class PhTimeStep;
class PhWorld;
} // namespace physics::dynamics

namespace physics::dynamics::controllers {

// An object the world steps once per step, acting on a list of bodies. The base keeps the links and
// its hooks do nothing.
class PhController {
public:
    PhController() = default;
    virtual ~PhController() = default;
    PhController(const PhController&) = delete;
    PhController& operator=(const PhController&) = delete;

    virtual void step(const PhTimeStep& step);
    virtual void draw(PhDebugDraw& debugDraw);

    // Links the body; adding a body twice makes two links.
    void addBody(PhBody* body);
    // Unlinks the body; a body not linked to this controller changes nothing.
    void removeBody(PhBody* body);
    void clear();

    PhController* getNext() const { return m_next; }
    PhWorld* getWorld() const { return m_world; }
    PhControllerEdge* getBodyList() const { return m_bodyList; }

    PhController* m_next = nullptr;
    PhController* m_prev = nullptr;
    PhControllerEdge* m_bodyList = nullptr;
    int m_bodyCount = 0;
    PhWorld* m_world = nullptr;

private:
    std::vector<std::unique_ptr<PhControllerEdge>> m_edges; // owns every link of m_bodyList
};

} // namespace physics::dynamics::controllers
