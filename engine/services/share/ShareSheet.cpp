/*
 * Tracks the sheet in use; a destroyed sheet clears the pointer only if it still holds it.
 */
#include "engine/services/share/ShareSheet.h"

#include "engine/core/SystemInstance.h"

namespace engine {

ShareSheet::~ShareSheet() {
    if (instance_ == this) instance_ = nullptr;
}

ShareSheet& ShareSheet::Instance() { return RunningInstance(instance_, "No ShareSheet is running"); }

}  // namespace engine
