#include "tests/game/combat/CombatFixture.h"

#include "engine/core/Describe.h"

namespace combat_test {

void DeathLog::Describe(TypeInfo<DeathLog>& t) { t.Method("OnDead", &DeathLog::OnDead); }

}  // namespace combat_test
