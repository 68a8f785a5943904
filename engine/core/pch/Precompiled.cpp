// Builds the precompiled header that the engine's and the game's libraries reuse.
