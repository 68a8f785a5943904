#include "engine/services/share/ShareSheet.h"

namespace engine {

ShareSheet::~ShareSheet() {
    if (current_ == this) current_ = nullptr;
}

}  // namespace engine
