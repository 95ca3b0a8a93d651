#pragma once

// A small policy for the dolphin: it keeps under the nearest creature and keeps firing, and steps aside
// from shots coming down on it; asked to, it also uses its power and goes for the power-ups. Told to stop
// dodging, it goes for the shots and creatures instead, so the run ends.

#include "game/PlayDriver.h"

namespace play {

class ScriptedPlayer {
public:
    // Steers through the driver's keys once a frame while attached.
    void attach(PlayDriver& driver);
    void detach(PlayDriver& driver);
    // One decision: the keys held for the next frame.
    void steer(PlayDriver& driver);

    bool dodging = true;
    bool firing = true;
    // Uses the selected power ("ammo1") whenever its icon shows it ready, and keeps the energy for it.
    bool usingPowers = false;
    // Goes for the power-ups coming down, before the creatures.
    bool collecting = false;
    // Leaves the Puffers alone, to be saved at the wave's end: while dodging, never aims at one, nor fires
    // under one.
    bool sparingPuffers = false;
    SDL_Keycode left = SDLK_LEFT;
    SDL_Keycode right = SDLK_RIGHT;
    SDL_Keycode fire = SDLK_z;
    SDL_Keycode power = SDLK_q;
    // Frames steered so far.
    int decisions = 0;

private:
    void release(PlayDriver& driver);
    // The driver's clicks seen so far: after a click the held keys are let go and pressed anew.
    int m_clicks = 0;
};

} // namespace play
