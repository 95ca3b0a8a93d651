/*
 * Keeps the many-to-many relation between controllers and bodies in link objects that sit in two
 * doubly linked lists at once, the controller's and the body's. Adding and removing must update
 * both lists and both counters together. The controller owns the links, while the bodies hold only
 * raw pointers to them.
 */
#include "physics/dynamics/controllers/PhController.h"

#include "physics/dynamics/PhBody.h"

#include <algorithm>

namespace physics::dynamics::controllers {

void PhController::step(const PhTimeStep&) {}

void PhController::draw(PhDebugDraw&) {}

void PhController::addBody(PhBody* body) {
    auto owned = std::make_unique<PhControllerEdge>();
    PhControllerEdge* edge = owned.get();
    // Each link has its own heap allocation, so its address stays valid when the vector grows.
    m_edges.push_back(std::move(owned));
    edge->controller = this;
    edge->body = body;

    edge->nextBody = m_bodyList;
    edge->prevBody = nullptr;
    m_bodyList = edge;
    if (edge->nextBody) {
        edge->nextBody->prevBody = edge;
    }
    ++m_bodyCount;

    edge->nextController = body->m_controllerList;
    edge->prevController = nullptr;
    body->m_controllerList = edge;
    if (edge->nextController) {
        edge->nextController->prevController = edge;
    }
    ++body->m_controllerCount;
}

// New links go to the front of the body's list, so for a body added twice this removes the later
// link only.
void PhController::removeBody(PhBody* body) {
    PhControllerEdge* edge = body->m_controllerList;
    while (edge && edge->controller != this) {
        edge = edge->nextController;
    }
    if (!edge) {
        return;
    }
    if (edge->prevBody) {
        edge->prevBody->nextBody = edge->nextBody;
    }
    if (edge->nextBody) {
        edge->nextBody->prevBody = edge->prevBody;
    }
    if (edge->prevController) {
        edge->prevController->nextController = edge->nextController;
    }
    if (edge->nextController) {
        edge->nextController->prevController = edge->prevController;
    }
    if (m_bodyList == edge) {
        m_bodyList = edge->nextBody;
    }
    if (body->m_controllerList == edge) {
        body->m_controllerList = edge->nextController;
    }
    --body->m_controllerCount;
    --m_bodyCount;
    auto it = std::find_if(m_edges.begin(), m_edges.end(), [edge](const auto& e) { return e.get() == edge; });
    // Erasing destroys the link, so it comes after every read of its neighbours.
    m_edges.erase(it);
}

void PhController::clear() {
    // Each pass removes one link of the head's body, so the loop ends even with duplicates.
    while (m_bodyList) {
        removeBody(m_bodyList->body);
    }
}

} // namespace physics::dynamics::controllers
