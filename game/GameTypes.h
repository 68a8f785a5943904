#pragma once

namespace game {

// Describes every component and value type of the game to the engine, by the names scene files use.
void RegisterGameTypes();

}  // namespace game
