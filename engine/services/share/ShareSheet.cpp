#include "engine/services/share/ShareSheet.h"

#include <cstdlib>

#include "engine/core/Debug.h"

namespace engine {

ShareSheet::~ShareSheet() {
    if (instance_ == this) instance_ = nullptr;
}

ShareSheet& ShareSheet::Instance() {
    if (!instance_) {
        Debug::LogError("No ShareSheet is running");
        std::abort();
    }
    return *instance_;
}

}  // namespace engine
