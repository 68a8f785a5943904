#pragma once

namespace game {

// Describes every component and value type of the game to the engine, by the names scene files use.
void RegisterGameTypes();

// One registration per part of the game, each next to the types it registers.
void RegisterMissionTypes();      // mission/ and ads/
void RegisterCombatTypes();       // damage, hits, kills, spawning, the game manager
void RegisterWeaponTypes();       // launchers, projectiles, explosions
void RegisterPilotTypes();        // flight model, player controls, AI pilots and spawners
void RegisterViewTypes();         // camera rig, overlays, radar, the HUD and the player marker
void RegisterUiTypes();           // typewriter text, the sound manager, the menu backdrop, hit filters
void RegisterMenuTypes();         // the menu scene
void RegisterUITypes();           // off-screen target markers and screenshot sharing
void RegisterBotTypes();          // the bot that flies a level for --bot, and its hooks into the app
void RegisterMultiplayerTypes();  // the arena's chain: connection, lobby, spawning, networked jets

}  // namespace game
