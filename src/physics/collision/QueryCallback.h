#pragma once

namespace physics::collision {

class PhDynamicTreeNode;

// Receives the proxies of a box query; returning false stops the query.
class QueryCallback {
public:
    virtual ~QueryCallback() = default;
    virtual bool queryCallback(PhDynamicTreeNode* proxy) = 0;
};

} // namespace physics::collision
