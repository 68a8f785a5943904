/*
 * Registers the names under which a burst's time and count are described.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/core/Describe.h"

namespace engine {

void ParticleBurst::Describe(TypeInfo<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time);
    t.Field("count", &ParticleBurst::count);
}

}  // namespace engine
