/*
 * Makes the three bot components known to the type registry by name, then hands the engine
 * BotRun's Attach and Summary as its bot hooks.
 */
#include "engine/app/AppMain.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/bot/BotGameOver.h"
#include "game/bot/BotMenu.h"
#include "game/bot/BotPilot.h"
#include "game/bot/BotRun.h"

namespace game {

void RegisterBotTypes() {
    engine::TypeRegistry::Instance().Register<BotPilot>("BotPilot");
    engine::TypeRegistry::Instance().Register<BotGameOver>("BotGameOver");
    engine::TypeRegistry::Instance().Register<BotMenu>("BotMenu");
    engine::SetBotHooks({&BotRun::Attach, &BotRun::Summary});
}

}  // namespace game
