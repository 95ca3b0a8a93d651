#pragma once

namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::controllers {

class PhController;

// One link between a controller and a body: an entry of the controller's body list and of the body's
// controller list at once.
class PhControllerEdge {
public:
    PhController* controller = nullptr;
    PhBody* body = nullptr;
    PhControllerEdge* prevBody = nullptr;
    PhControllerEdge* nextBody = nullptr;
    PhControllerEdge* prevController = nullptr;
    PhControllerEdge* nextController = nullptr;
};

} // namespace physics::dynamics::controllers
