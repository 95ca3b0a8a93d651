#pragma once

namespace com::vantrel::models::scene {

// The neighbour flags of an autotile cell, one bit per neighbour (rows grow downward).
class Autotile {
public:
    static constexpr int NO_AUTOTILE_DATA = 0;
    static constexpr int CORNER_TL = 1;
    static constexpr int CORNER_TR = 2;
    static constexpr int CORNER_BR = 4;
    static constexpr int CORNER_BL = 8;
    static constexpr int SIDE_L = 16;
    static constexpr int SIDE_T = 32;
    static constexpr int SIDE_R = 64;
    static constexpr int SIDE_B = 128;
};

} // namespace com::vantrel::models::scene
