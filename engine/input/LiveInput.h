#pragma once

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// SDL's devices: the mouse (its left button as one touch), touchscreen fingers, the keyboard, game
// controllers (hot-plugged) and an accelerometer where SDL finds one. The window back-end polls
// SDL's queue, so this source only watches it: an event watch, added once SDL's events are up,
// copies what it needs, and each frame pumps SDL so the watch has seen everything so far.
class LiveInput final : public InputSource {
public:
    LiveInput();
    ~LiveInput() override;
    LiveInput(const LiveInput&) = delete;
    LiveInput& operator=(const LiveInput&) = delete;

    void Collect(RawInput& raw) override;
    bool Rumble() override;

    bool watching() const { return watching_; }
    int gamepads() const { return static_cast<int>(controllers_.size()); }

private:
    void StartWatching();                            // once SDL's events are up
    static int Watch(void* self, SDL_Event* event);  // on any thread SDL pushes from
    void Apply(const SDL_Event& event, RawInput& raw);
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);
    void OpenAccelerometer();
    int FingerId(SDL_FingerID finger, bool allocate);

    struct TouchFinger {
        SDL_FingerID sdl;
        int id;
    };

    bool subsystems_ = false;
    bool watching_ = false;
    std::mutex mutex_;
    std::vector<SDL_Event> pending_;  // filled by the watch
    std::vector<SDL_Event> batch_;    // this frame's, swapped out of pending_
    std::vector<SDL_GameController*> controllers_;
    SDL_Sensor* accelerometer_ = nullptr;
    std::vector<TouchFinger> touchFingers_;
};

}  // namespace engine
