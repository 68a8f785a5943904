#include "engine/app/Version.h"

// Written by the build (packaging/Version.cmake) from the project's version and the checkout's commit.
#include "contrail_version.h"

namespace engine {

const char* VersionText() { return CONTRAIL_VERSION_TEXT; }

}  // namespace engine
