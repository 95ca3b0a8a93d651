/*
 * Keeps a last-in, first-out pool of collision records in one static vector shared by its callers.
 */
#include "com/vantrel/models/collision/CollisionInfo.h"

namespace com::vantrel::models::collision {

std::vector<std::shared_ptr<CollisionInfo>> CollisionInfo::infoArray;

void CollisionInfo::reset() {
    max = 0;
    min = 0;
    maskA = nullptr;
    maskB = nullptr;
    solidCollision = true;
}

std::shared_ptr<CollisionInfo> CollisionInfo::getCollisionInfo() {
    if (infoArray.empty()) {
        return std::make_shared<CollisionInfo>();
    }
    // The move leaves a null slot for pop_back to drop, so the pool holds no reference to a record
    // in use.
    std::shared_ptr<CollisionInfo> info = std::move(infoArray.back());
    infoArray.pop_back();
    return info;
}

void CollisionInfo::recycle(std::shared_ptr<CollisionInfo> info) {
    if (info) {
        infoArray.push_back(std::move(info));
    }
}

void CollisionInfo::resetStatics() {
    infoArray = {};
}

} // namespace com::vantrel::models::collision
