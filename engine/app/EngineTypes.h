#pragma once

namespace engine {

// Describes the engine's own component types to the registry, by the names scene files use.
void RegisterEngineTypes();

}  // namespace engine
