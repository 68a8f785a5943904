/*
 * Fills the shared TypeRegistry with the engine's own components, one Register call for each
 * class, pairing the C++ type with a name written out as text. Everything ends up in the single
 * registry that TypeRegistry::Instance returns, so the function hands nothing back. A component
 * added to the engine needs both its include and a line here; the game's own components come
 * through the registerGameTypes function passed to AppMain.
 */
#include "engine/app/EngineTypes.h"

#include "engine/assets/LevelLoader.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DebugLogger.h"
#include "engine/core/LookAt.h"
#include "engine/core/Rotator.h"
#include "engine/core/TimedEvent.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/KeyBinding.h"
#include "engine/net/NetworkView.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WaterRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenFill.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace engine {

void RegisterEngineTypes() {
    // Held by reference, so the registrations land in the shared instance and not in a copy.
    TypeRegistry& r = TypeRegistry::Instance();
    // The name is a literal, not derived from the type: renaming a class in C++ leaves scene files
    // valid as long as the text stays as it is.
    r.Register<Transform>("Transform");
    r.Register<Rotator>("Rotator");
    r.Register<LookAt>("LookAt");
    r.Register<TimedEvent>("TimedEvent");
    r.Register<DebugLogger>("DebugLogger");
    r.Register<NetworkView>("NetworkView");
    r.Register<LevelLoader>("LevelLoader");
    r.Register<KeyBinding>("KeyBinding");
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<TerrainRenderer>("TerrainRenderer");
    r.Register<WaterRenderer>("WaterRenderer");
    r.Register<RenderSettings>("RenderSettings");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<TrailRenderer>("TrailRenderer");
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<Text>("Text");
    r.Register<Image>("Image");
    r.Register<OffScreenIndicator>("OffScreenIndicator");
    r.Register<Button>("Button");
    // Each tween has an entry of its own, and no common tween name is registered here.
    r.Register<TweenPosition>("TweenPosition");
    r.Register<TweenScale>("TweenScale");
    r.Register<TweenColor>("TweenColor");
    r.Register<TweenFill>("TweenFill");
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
    r.Register<Rigidbody>("Rigidbody");
    // The collider shapes are registered one by one, so a scene names the exact shape it wants.
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<TerrainCollider>("TerrainCollider");
    r.Register<MeshCollider>("MeshCollider");
}

}  // namespace engine
