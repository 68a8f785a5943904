/*
 * Stages one object, lets build fill it, then marks it as a template.
 */
#include "tests/support/TestPrefab.h"

namespace testing_support {

TestPrefab::TestPrefab(const std::string& name, const Build& build) {
    // Stored before build runs, because root() reads staged_[0].
    staged_.push_back(engine::GameObject::CreateStaged(name));
    if (build) build(root());
    engine::World::MarkTemplates(staged_);
}

TestPrefab::TestPrefab(const std::string& name, const std::string& tag, const Build& build)
    : TestPrefab(name, [&](engine::GameObject* object) {
          // Set before build, which can therefore still change it.
          object->SetTag(tag);
          if (build) build(object);
      }) {}

}  // namespace testing_support
