#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace testing_support {

// A template built in code, never live, copied by Instantiate: one object, tagged, that build
// fills with components and children.
class TestPrefab {
public:
    using Build = std::function<void(engine::GameObject*)>;

    explicit TestPrefab(const std::string& name, const Build& build = {});
    TestPrefab(const std::string& name, const std::string& tag, const Build& build = {});

    engine::GameObject* root() const { return staged_[0].get(); }

private:
    std::vector<std::unique_ptr<engine::GameObject>> staged_;
};

}  // namespace testing_support
