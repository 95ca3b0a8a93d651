#pragma once

namespace physics::collision {

class PhDynamicTreeNode;

// A candidate pair of the broad phase, the smaller id first.
class PhDynamicTreePair {
public:
    PhDynamicTreeNode* proxyA = nullptr;
    PhDynamicTreeNode* proxyB = nullptr;
};

} // namespace physics::collision
