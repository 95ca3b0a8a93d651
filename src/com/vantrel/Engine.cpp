#include "com/vantrel/Engine.h"

namespace com::vantrel {

double Engine::toPhysicalUnits(double value) {
    return value / physicsScale;
}

} // namespace com::vantrel
