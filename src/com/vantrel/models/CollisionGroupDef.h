#pragma once

namespace com::vantrel::models {

// Two groups that collide; every use takes the pair both ways.
class CollisionGroupDef {
public:
    CollisionGroupDef(int group1, int group2) : group1(group1), group2(group2) {}

    int group1;
    int group2;
};

} // namespace com::vantrel::models
