#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/ResourceCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderBackend.h"
#include "engine/services/analytics/Analytics.h"
#include "engine/services/device/DeviceServices.h"
#include "engine/ui/UISystem.h"

namespace engine {

class AdScreen;
class PhysicsSystem;
class RenderSystem;
class ShareSheet;
class SimulatedPrimaryNetwork;
class SimulatedSecondNetwork;
struct AdSettings;

// One run's engine and services, wired the same way for the game, tests, bots and benchmarks.
// Systems are built in the order the frame loop calls them; the stored preferences are in use
// (PlayerPrefs) for the run's lifetime, and so is its resource cache (ResourceCache::Get).
class Runtime {
public:
    struct Options {
        std::filesystem::path content;
        std::filesystem::path prefsFile;           // empty: kept in memory only
        std::filesystem::path generatedContent{};  // the build's generated content, behind content; empty: none
        AudioSystem::Output audio = AudioSystem::Output::Null;
        // Tests: addresses are recorded, not opened; analytics go to memory, not the user data folder.
        bool recordServices = false;
        // Sharing: the desktop's sheet over the game (a player at a window), or a recording one.
        bool desktopShareSheet = false;
        // Input: SDL's devices, or a script (tests, bots, headless runs) fed through ScriptedInput.
        InputSystem::Source input = InputSystem::Source::Scripted;
        // Rendering: null by default; the window or offscreen back-end when a picture is wanted.
        RenderBackendKind renderBackend = RenderBackendKind::Null;
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool frameTimes = false;
        int samples = -1;   // multisampling of drawn frames; 0 off; -1: 4 on a GPU, off on a software GL
        bool vsync = true;  // a window's frames paced by the display (or, where it can't, by the refresh period)
    };

    explicit Runtime(const Options& options);  // throws LoadError when the build list is broken
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& engine() { return *engine_; }
    SceneManager& scenes() { return *scenes_; }
    PreferenceStore& prefs() { return *prefs_; }
    AudioSystem& audio() { return *audio_; }
    DeviceServices& device() { return *device_; }
    Analytics& analytics() { return *analytics_; }
    InputSystem& input() { return *input_; }
    RenderSystem& render() { return *render_; }
    ResourceCache& resources() { return *resources_; }
    ShareSheet& shareSheet() { return *share_; }
    // The ad networks, simulated in every run; tests change the settings to script what follows.
    AdSettings& adSettings() { return *adSettings_; }
    AdScreen& adScreen() { return *adScreen_; }
    SimulatedPrimaryNetwork& primaryAds() { return *primaryAds_; }
    SimulatedSecondNetwork& secondAds() { return *secondAds_; }

private:
    void EndSystems();
    void EndAds();

    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<ResourceCache> resources_;  // outlives the systems: objects let their resources go as they end
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<InputSystem> input_;  // first system: the frame's input is fixed before anything runs
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<DeviceServices> device_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<ShareSheet> share_;
    // The ads outlive the engine: objects kept across loads end with it and let their ads go.
    std::unique_ptr<AdSettings> adSettings_;
    std::unique_ptr<AdScreen> adScreen_;
    std::unique_ptr<SimulatedPrimaryNetwork> primaryAds_;
    std::unique_ptr<SimulatedSecondNetwork> secondAds_;
    std::unique_ptr<RenderSystem> render_;  // last: it draws after every other system's GUI
};

}  // namespace engine
