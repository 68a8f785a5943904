/*
 * Checks the rule for reaching an engine system through its class: there is an instance only while
 * one is alive, HasInstance tells whether there is, and Instance aborts with the system's name
 * when there is none. The tests share one process with whatever else is linked in, so they hold
 * only if other tests leave no system behind.
 */
#include <gtest/gtest.h>

#include "engine/assets/ResourceCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/net/NetworkSession.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/analytics/Analytics.h"
#include "engine/services/device/DeviceServices.h"
#include "engine/services/share/RecordingShareSheet.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace engine;

TEST(SystemInstance, NoSystemRunsOutsideARun) {
    EXPECT_FALSE(SceneManager::HasInstance());
    EXPECT_FALSE(AudioSystem::HasInstance());
    EXPECT_FALSE(RenderSystem::HasInstance());
    EXPECT_FALSE(InputSystem::HasInstance());
    EXPECT_FALSE(UISystem::HasInstance());
    EXPECT_FALSE(DeviceServices::HasInstance());
    EXPECT_FALSE(Analytics::HasInstance());
    EXPECT_FALSE(ShareSheet::HasInstance());
    EXPECT_FALSE(NetworkSession::HasInstance());
    EXPECT_FALSE(ResourceCache::HasInstance());
    EXPECT_FALSE(PhysicsSystem::HasInstance());
}

// A system made for a while is the one reached, and is gone with it.
TEST(SystemInstance, AnAliveSystemIsTheOneReached) {
    {
        // Making the object is enough to register it, and the end of this block must unregister
        // it.
        Analytics analytics;
        ASSERT_TRUE(Analytics::HasInstance());
        EXPECT_EQ(&Analytics::Instance(), &analytics);
        RecordingShareSheet sheet;
        // The share sheet is put in place by an explicit call instead of by being made. The checks
        // after the block still expect it gone, although nothing here takes it out again.
        ShareSheet::Use(&sheet);
        ASSERT_TRUE(ShareSheet::HasInstance());
        EXPECT_EQ(&ShareSheet::Instance(), &sheet);
        RecordingNetworkSession session;
        ASSERT_TRUE(NetworkSession::HasInstance());
        EXPECT_EQ(&NetworkSession::Instance(), &session);
    }
    EXPECT_FALSE(Analytics::HasInstance());
    EXPECT_FALSE(ShareSheet::HasInstance());
    EXPECT_FALSE(NetworkSession::HasInstance());
}

// EXPECT_DEATH runs its statement in a child process, so each abort leaves the test itself running
// and all the systems can be tried in turn. The text is matched against the child's error output.
TEST(SystemInstanceDeathTest, ReachingASystemOutsideARunSaysWhichAndAborts) {
    EXPECT_DEATH(SceneManager::Instance(), "No SceneManager is running");
    EXPECT_DEATH(AudioSystem::Instance(), "No AudioSystem is running");
    EXPECT_DEATH(RenderSystem::Instance(), "No RenderSystem is running");
    EXPECT_DEATH(InputSystem::Instance(), "No InputSystem is running");
    EXPECT_DEATH(UISystem::Instance(), "No UISystem is running");
    EXPECT_DEATH(DeviceServices::Instance(), "No DeviceServices is running");
    EXPECT_DEATH(Analytics::Instance(), "No Analytics is running");
    EXPECT_DEATH(ShareSheet::Instance(), "No ShareSheet is running");
    EXPECT_DEATH(NetworkSession::Instance(), "No NetworkSession is running");
    // The cache's message ends in "in use" where the others say "running".
    EXPECT_DEATH(ResourceCache::Instance(), "No ResourceCache is in use");
    EXPECT_DEATH(PhysicsSystem::Instance(), "No PhysicsSystem is running");
}

}  // namespace
