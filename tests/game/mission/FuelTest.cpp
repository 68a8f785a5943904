/*
 * Follows the fuel clock from a full tank to the fall, through refills before and after it runs
 * dry, and through the return of taken pickups. Each test loads a MissionLevel, steps it to
 * moments just around a tick and reads the hub, the fuel bar's tweens or the aircraft's body. Tick
 * times depend on the frame length, because the clock starts in the first frame: ticks land 1/60 s
 * after whole seconds in the fall tests and 0.25 s after them in the refill test.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"
#include "game/mission/Fuel.h"
#include "tests/game/mission/MissionLevel.h"

namespace mission_tests {
namespace {

using engine::CollisionDetectionMode;

// The fall step pushes once per frame, as the game does, so these levels run at the game's 60 frames a
// second. The start runs in the first frame (1/60 s); the tank fills a second later and ticks at once.
constexpr float kGameFrame = 1.0f / 60.0f;

// Tick n falls at n + 1/60 s and leaves 100 - n. At 76.0 s the last tick was the 75th, leaving 25;
// the 76th at about 76.017 s leaves 24 and starts the flash. The 100th leaves 0 with the aircraft
// still flying, and it takes one more tick, at about 101.017 s, to end the flight.
TEST(Fuel, ALevelLeftAloneStopsFlying101SecondsAfterItStarts) {
    MissionLevel level({.kind = "ModernCity", .controls = true, .frameDelta = kGameFrame});
    ASSERT_TRUE(level.Load()) << level.lastError();
    game::MissionInfo& hub = level.hub();
    level.StepTo(76.0);
    EXPECT_EQ(hub.planeFuel, 25.0f);
    EXPECT_FALSE(level.fuelFlash().enabled()) << "25 left is not low yet";
    level.StepTo(76.05);
    EXPECT_EQ(hub.planeFuel, 24.0f);
    EXPECT_TRUE(level.fuelFlash().enabled()) << "below a quarter the bar flashes at each tick";
    level.StepTo(101.0);
    EXPECT_EQ(hub.planeFuel, 0.0f);
    EXPECT_FALSE(hub.FuelEnd);
    EXPECT_TRUE(level.player().GetComponent<game::PlayerController>()->enabled());
    level.StepTo(101.05);
    EXPECT_TRUE(hub.FuelEnd);
    EXPECT_FALSE(hub.IsInvoking("FuelTimer")) << "the clock stops";
    EXPECT_TRUE(level.body().useGravity);
    EXPECT_EQ(level.body().collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    EXPECT_FALSE(level.player().GetComponent<game::PlayerController>()->enabled());
    EXPECT_FALSE(level.player().GetComponent<game::FlightSystem>()->enabled());

    // Taken after the fall has begun, so the change below covers one full second, or 60 pushes.
    const float before = level.body().velocity().y;
    level.StepTo(102.05);
    // Gravity alone would take 9.81 m/s off; the fall step pushes down at 100 m/s^2 on top.
    EXPECT_LT(level.body().velocity().y - before, -60.0f);
}

// At quarter-second frames the tank reads 100 - (t - 0.25) at each whole tick.
TEST(Fuel, ARefillStartsAFullTankAtOnceAndStopsTheFlashing) {
    struct Case {
        double at;  // a moment between ticks
        float left;
    };
    // The ticks at 70.25 s and 80.25 s leave 30 and 20, one value on each side of the flashing
    // limit of 25. At 80.5 s the half-second flash is still under way, so the bar differs from its
    // own colour.
    for (const Case c : {Case{70.5, 30.0f}, Case{80.5, 20.0f}}) {
        SCOPED_TRACE(c.left);
        MissionLevel level({.kind = "MissionEight", .level = 6});
        ASSERT_TRUE(level.Load()) << level.lastError();
        game::MissionInfo& hub = level.hub();
        level.StepTo(c.at);
        ASSERT_EQ(hub.planeFuel, c.left);
        const bool flashing = c.left < 25;
        EXPECT_EQ(level.fuelFlash().enabled(), flashing);
        EXPECT_EQ(level.fuelBar().Color == MissionLevel::kBarColor, !flashing);

        hub.ResetFuel();  // what the aircraft's hit handler calls in a pickup
        EXPECT_EQ(hub.planeFuel, 99.0f) << "filled to 100 and ticked at once";
        EXPECT_FALSE(level.fuelFlash().enabled());
        EXPECT_EQ(level.fuelBar().Color, MissionLevel::kBarColor);
        EXPECT_TRUE(level.fuelDrain().enabled());
        EXPECT_EQ(level.fuelDrain().factor(), 0.0f);
        // The bar follows the restarted drain tween, not the number, so it is full while planeFuel
        // already reads 99.
        EXPECT_EQ(level.fuelBar().FillAmount, 1.0f) << "the bar starts full again";

        // For the first case this is 71.25 s, when the old clock would have ticked; the new one,
        // started at 70.5 s, ticks next at 71.5 s.
        level.StepTo(c.at + 0.75);
        EXPECT_EQ(hub.planeFuel, 99.0f) << "the old clock's tick was cancelled";
        level.StepTo(c.at + 1.0);
        EXPECT_EQ(hub.planeFuel, 98.0f);
    }
}

// The refill restarts the clock and the drain tween but leaves FuelEnd set, so the controls stay
// off and the downward push goes on.
TEST(Fuel, ARefillAfterTheTankRanDryKeepsTheAircraftFalling) {
    MissionLevel level({.kind = "FreeRoam", .level = 0, .controls = true, .frameDelta = kGameFrame});
    ASSERT_TRUE(level.Load()) << level.lastError();
    game::MissionInfo& hub = level.hub();
    level.StepTo(101.5);
    ASSERT_TRUE(hub.FuelEnd);
    hub.ResetFuel();
    EXPECT_EQ(hub.planeFuel, 99.0f);
    EXPECT_TRUE(hub.IsInvoking("FuelTimer"));
    EXPECT_TRUE(level.fuelDrain().enabled());
    EXPECT_TRUE(hub.FuelEnd);
    EXPECT_FALSE(level.player().GetComponent<game::PlayerController>()->enabled());
    EXPECT_FALSE(level.player().GetComponent<game::FlightSystem>()->enabled());
    const float before = level.body().velocity().y;
    level.StepTo(102.5);
    EXPECT_LT(level.body().velocity().y - before, -60.0f);
}

TEST(Fuel, PickupsComeBackAMinuteAfterTheFirstWasTaken) {
    MissionLevel level;
    ASSERT_TRUE(level.Load()) << level.lastError();
    game::Fuel& pickups = *level.Object("Pickups").GetComponent<game::Fuel>();
    // References to the objects themselves, so they stay valid when the list grows below and can
    // still be read while the objects are inactive, when a lookup by name would not find them.
    engine::GameObject& a = *pickups.Gasoline.at(0);
    engine::GameObject& b = *pickups.Gasoline.at(1);
    pickups.Gasoline.emplace_back();  // an entry the scene left empty
    level.StepTo(10);
    EXPECT_TRUE(level.world().log().Contains("Fuel on 'Pickups': Gasoline[2] is not set; it is left out"));
    EXPECT_FALSE(pickups.IsInvoking("FixGasloineAmount")) << "nothing is taken";
    // Taken at 10 s and noticed in the frame at 10.25 s, so the return is due 60 s later, at 70.25
    // s.
    a.SetActive(false);
    level.StepTo(40);
    EXPECT_TRUE(pickups.IsInvoking("FixGasloineAmount"));
    b.SetActive(false);
    level.StepTo(69.75);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    level.StepTo(70.25);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf()) << "taken 30 s later, it returns with the first";
    EXPECT_FALSE(pickups.IsInvoking("FixGasloineAmount"));

    // Taken at 70.25 s and noticed a frame later, which puts this return at 130.5 s.
    b.SetActive(false);
    level.StepTo(130.0);
    EXPECT_FALSE(b.activeSelf());
    level.StepTo(130.5);
    EXPECT_TRUE(b.activeSelf()) << "a new return is scheduled once the last one ran";
}

}  // namespace
}  // namespace mission_tests
