#pragma once

#include <cstdint>
#include <string>

namespace engine {

// What --bot asks of the game, which offers it through SetBotHooks when it registers its types:
// attach runs after every scene switch (with the run's seed, and whether the run shows in a window)
// and puts a pilot on a level's player or a hand on the menu, summary gives the run's one-line
// report at its end. Kept in this header so that the game library can set them without linking the app.
struct BotHooks {
    void (*attach)(std::uint32_t seed, bool windowed) = nullptr;
    std::string (*summary)(double secondsPlayed) = nullptr;
};
inline BotHooks& CurrentBotHooks() {
    static BotHooks hooks;
    return hooks;
}
inline void SetBotHooks(const BotHooks& hooks) { CurrentBotHooks() = hooks; }

// The game's entry point: parses the command line, sets up the engine's services, loads the first
// scene and runs the frame loop. registerGameTypes describes the game's components.
//   contrail [--headless] [--scene NAME] [--seconds S] [--seed N] [--content DIR] [--prefs FILE]
//            [--width W] [--height H] [--fullscreen] [--screenshot FILE] [--no-vsync] [--frame-times] [--bot]
// With --bot a pilot flies every level the run loads. Started at the menu the bot picks, launches and
// flies one level after another until --seconds have passed; started in a level, a headless run ends
// when the level hands back to build position 0. Either prints the bot's summary.
int AppMain(int argc, char** argv, void (*registerGameTypes)());

}  // namespace engine
