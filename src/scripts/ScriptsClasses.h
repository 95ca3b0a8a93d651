#pragma once

namespace runtime {
class Registry;
}

namespace scripts {

// Registers every behaviour class of the game by its full name ("scripts.ActorEvents_14"); start-up calls
// it once, after the engine's classes.
void registerScriptsClasses(runtime::Registry& registry);

// One per part of the game, each defined beside its classes.
// The player, its shots, rings and the player's HUD actors.
void registerPlayerClasses(runtime::Registry& registry);
// The enemy behaviour and the enemy kinds.
void registerEnemyClasses(runtime::Registry& registry);
// The run scene and its helper behaviours.
void registerRunClasses(runtime::Registry& registry);
// The interface actors: cards, buttons, particles and the actor types without events.
void registerInterfaceClasses(runtime::Registry& registry);
// The title behaviour.
void registerTitleClasses(runtime::Registry& registry);
// The game-over screen, the pause menu and the shop.
void registerMenuClasses(runtime::Registry& registry);

} // namespace scripts
