/*
 * Starts the engine's application, handing it the game's type registration to call.
 */
#include "engine/app/AppMain.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) { return engine::AppMain(argc, argv, &game::RegisterGameTypes); }
