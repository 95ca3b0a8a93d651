#include "com/vantrel/behavior/Script.h"

namespace com::vantrel::behavior {

Engine* Script::engine = nullptr;
double Script::mpx = 0;
double Script::mpy = 0;
double Script::mrx = 0;
double Script::mry = 0;

void Script::resetStatics() {
    engine = nullptr;
}

} // namespace com::vantrel::behavior
