#include "engine/app/EngineTypes.h"

#include "engine/assets/LevelLoader.h"
#include "engine/core/DebugLogger.h"
#include "engine/core/LookAt.h"
#include "engine/core/Rotator.h"
#include "engine/core/TimedEvent.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.Register<Transform>("Transform");
    r.Register<Rotator>("Rotator");
    r.Register<LookAt>("LookAt");
    r.Register<TimedEvent>("TimedEvent");
    r.Register<DebugLogger>("DebugLogger");
    r.Register<LevelLoader>("LevelLoader");
}

}  // namespace engine
