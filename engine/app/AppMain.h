#pragma once

namespace engine {

// The game's entry point: parses the command line, sets up the engine's services, loads the first
// scene and runs the frame loop. registerGameTypes describes the game's components.
//   contrail [--headless] [--scene NAME] [--seconds S] [--seed N] [--content DIR] [--prefs FILE]
//            [--width W] [--height H] [--fullscreen] [--screenshot FILE] [--frame-times]
int AppMain(int argc, char** argv, void (*registerGameTypes)());

}  // namespace engine
