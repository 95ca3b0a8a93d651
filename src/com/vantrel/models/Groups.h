#pragma once

#include "physics/dynamics/PhContactFilter.h"

// The collision groups the engine itself gives meaning to. The game model appends 0 to 3 after the game
// file's groups, so a game that lists them too keeps only their built-in names.
namespace com::vantrel::models::groups {

// Stands for another group: a fixture's for its body's actor's, a mask list member's for its parent's.
inline constexpr int INHERIT = physics::dynamics::PhContactFilter::ph_bodyGroup;
inline constexpr int REGIONS = -2;
inline constexpr int PLAYERS = 0;
// Tiles and the scene's terrain outlines; a contact with it counts as a tile contact.
inline constexpr int TERRAIN = 1;
inline constexpr int DOODADS = 2;
// Where an actor is until its type says otherwise, and the group of a name no group has.
inline constexpr int ACTORS = 3;

// The ID of every terrain actor, of a tile layer's grid or a scene's outlines; no actor table holds it.
inline constexpr int TERRAIN_ACTOR_ID = 100000000;

} // namespace com::vantrel::models::groups
