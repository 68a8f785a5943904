#pragma once

#include <cstdint>

namespace engine {

class Engine;

// Steps frames at a fixed delta as fast as the CPU allows: tests, bots, benchmarks, the server.
class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine, float frameDelta = 1.0f / 60.0f) : engine_(engine), delta_(frameDelta) {}

    // Runs until seconds of unscaled time have passed or quitting was asked for; returns frames run.
    std::int64_t RunFor(double seconds);
    void Step(int frames = 1);

    float frameDelta() const { return delta_; }

private:
    Engine& engine_;
    float delta_;
};

}  // namespace engine
