#pragma once

#include <cstdlib>

// Sound tests play on SDL's dummy driver, as every headless run does, unless the environment names one.
inline void useHeadlessAudio() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}
