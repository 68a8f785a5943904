/*
 * Builds one run's engine and services in dependency order, publishes several of them through
 * static Use calls, and takes them down again. The constructor adds input, interface, ad screen
 * and renderer to the engine in that order. Teardown is split in two, EndSystems before the engine
 * is destroyed and EndAds after it, and both the destructor and a failed constructor go through
 * that same sequence.
 */
#include "engine/app/Runtime.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/ads/AdScreen.h"
#include "engine/services/ads/AdSettings.h"
#include "engine/services/ads/SimulatedPrimaryNetwork.h"
#include "engine/services/ads/SimulatedSecondNetwork.h"
#include "engine/services/analytics/JsonLinesSink.h"
#include "engine/services/analytics/MemoryAnalyticsSink.h"
#include "engine/services/device/Handheld.h"
#include "engine/services/share/DesktopShareSheet.h"
#include "engine/services/share/RecordingShareSheet.h"

namespace engine {

Runtime::Runtime(const Options& options) {
    prefs_ = options.prefsFile.empty() ? std::make_unique<PreferenceStore>(PreferenceStore::InMemory{})
                                       : std::make_unique<PreferenceStore>(options.prefsFile);
    // In use before the engine and its systems are made, so preferences can be read from their
    // first moment.
    PlayerPrefs::Use(prefs_.get());
    resources_ = std::make_unique<ResourceCache>(ContentPaths(options.content, options.generatedContent));
    ResourceCache::Use(resources_.get());
    analytics_ = std::make_unique<Analytics>();
    if (options.recordServices) {
        analytics_->AddSink(std::make_unique<MemoryAnalyticsSink>());
    } else {
        analytics_->AddSink(std::make_unique<JsonLinesSink>());
    }
    engine_ = std::make_unique<Engine>();
    try {
        input_ = std::make_unique<InputSystem>(options.input);
        engine_->AddSystem(input_.get());
        scenes_ = std::make_unique<SceneManager>(*engine_, ContentPaths(options.content, options.generatedContent));
        ui_ = std::make_unique<UISystem>();
        engine_->AddSystem(ui_.get());
        // Physics, audio and device services receive the engine itself and get no AddSystem call
        // here, which is why EndSystems resets them without a RemoveSystem.
        physics_ = std::make_unique<PhysicsSystem>(*engine_);
        audio_ = std::make_unique<AudioSystem>(*engine_, options.audio);
        device_ = std::make_unique<DeviceServices>(*engine_, options.recordServices);
        if (options.desktopShareSheet) {
            share_ = std::make_unique<DesktopShareSheet>();
        } else {
            share_ = std::make_unique<RecordingShareSheet>();
        }
        ShareSheet::Use(share_.get());
        Handheld::SetRumbleHandler([input = input_.get()] { return input->Rumble(); });  // gamepads
        // Before the renderer: the ads draw over the game's interface, in the same frame.
        adSettings_ =
            std::make_unique<AdSettings>(AdSettings::Read(ContentPaths(options.content, options.generatedContent)));
        AdSettings::Use(adSettings_.get());
        adScreen_ = std::make_unique<AdScreen>(*engine_, *adSettings_);
        engine_->AddSystem(adScreen_.get());
        primaryAds_ = std::make_unique<SimulatedPrimaryNetwork>(*adSettings_, *adScreen_);
        PrimaryAdNetwork::Use(primaryAds_.get());
        secondAds_ = std::make_unique<SimulatedSecondNetwork>(*adSettings_, *adScreen_);
        SecondAdNetwork::Use(secondAds_.get());
        RenderSystem::Options render;
        render.backend = options.renderBackend;
        render.width = options.width;
        render.height = options.height;
        render.fullscreen = options.fullscreen;
        render.frameTimes = options.frameTimes;
        render.samples = options.samples;
        render.vsync = options.vsync;
        render_ = std::make_unique<RenderSystem>(render);
        engine_->AddSystem(render_.get());
    } catch (...) {
        // A constructor that throws never reaches the destructor, so the teardown is done by hand.
        // Left to the members' own destruction, the ads would go before the engine, as they are
        // declared after it.
        EndSystems();
        engine_.reset();
        EndAds();
        PlayerPrefs::Use(nullptr);
        ResourceCache::Use(nullptr);
        // The caller gets the original error; the members still held are freed as it leaves.
        throw;
    }
}

// In the reverse order of their making, each leaving the engine's frame loop before it goes.
void Runtime::EndSystems() {
    // The casts give the list a single element type, which the loop over braces needs.
    for (EngineSystem* added : {static_cast<EngineSystem*>(render_.get()), static_cast<EngineSystem*>(adScreen_.get()),
                                static_cast<EngineSystem*>(ui_.get()), static_cast<EngineSystem*>(input_.get())}) {
        // After a failed start some of these are still null and are skipped. The ad screen leaves
        // the frame loop here but lives on until EndAds.
        if (added && engine_) engine_->RemoveSystem(added);
    }
    render_.reset();
    share_.reset();
    device_.reset();
    audio_.reset();
    physics_.reset();
    ui_.reset();
    scenes_.reset();
    input_.reset();
}

// After the engine: the networks' threads stop first, then the screen they post to.
void Runtime::EndAds() {
    secondAds_.reset();
    primaryAds_.reset();
    adScreen_.reset();
    // Withdrawn before the settings are freed, and only after the networks and the screen built on
    // them are gone.
    AdSettings::Use(nullptr);
    adSettings_.reset();
}

// Runs only after a complete construction, so the engine and preferences are used without null
// checks.
Runtime::~Runtime() {
    // Systems go before the engine; objects end (OnDestroy) while every service still exists.
    engine_->world().UnloadCurrentScene();
    EndSystems();
    engine_.reset();
    EndAds();
    // Saved after objects, systems and ads have ended, so preferences they set on the way out are
    // kept.
    prefs_->Save();
    // The stores are freed with the members after this body, so the static pointers are cleared
    // first.
    PlayerPrefs::Use(nullptr);
    ResourceCache::Use(nullptr);
}

}  // namespace engine
