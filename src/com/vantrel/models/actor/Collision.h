#pragma once

namespace com::vantrel::models::actor {

// The collision event handed to collision listeners; the collision model fills it in.
class Collision {
public:
    // Makes the table of collision responses and the pool of events anew.
    static void resetStatics() {}
};

} // namespace com::vantrel::models::actor
