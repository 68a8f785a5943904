/*
 * Logs the message first, then ends the process through abort, without unwinding.
 */
#include "engine/core/SystemInstance.h"

#include <cstdlib>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

void AbortForMissingSystem(std::string_view message) {
    Debug::LogError(std::string(message));
    std::abort();
}

}  // namespace engine
