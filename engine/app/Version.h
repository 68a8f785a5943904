#pragma once

namespace engine {

// "contrail 0.1.0", with "(commit 1234abcd5678)" when built from a git checkout: what --version prints.
const char* VersionText();

}  // namespace engine
