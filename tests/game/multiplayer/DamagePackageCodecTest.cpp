// "RPC_ApplyDamage"'s argument on the wire: the damage and the owner's view id, read back strictly.
#include "engine/net/NetworkView.h"
#include "engine/net/RemoteArguments.h"
#include "game/multiplayer/DamagePackageCodec.h"
#include "tests/support/TestWorld.h"

namespace {

using game::DamagePackage;
using game::DamagePackageCodec;

// The owner crosses the wire only as a view id, so a rock without a NetworkView and a null owner
// both come out as 0 and look the same to the reader.
TEST(DamagePackageCodec, WritesTheDamageAndTheOwnersViewAndReadsOnlyThatBack) {
    testing_support::TestWorld world;
    engine::GameObject* shooter = engine::GameObject::Create("Shooter");
    shooter->AddComponent<engine::NetworkView>()->viewID = 3001;
    engine::GameObject* rock = engine::GameObject::Create("Rock");
    EXPECT_EQ(DamagePackageCodec::Encode({35, shooter}), "35 3001");
    EXPECT_EQ(DamagePackageCodec::Encode({-5, rock}), "-5 0");
    EXPECT_EQ(DamagePackageCodec::Encode({100, nullptr}), "100 0");

    struct Case {
        const char* payload;
        bool reads;
        int damage;
    };
    // The accepted form is a damage, exactly one space and a view id that isn't negative, with
    // nothing after it. So "35 " and "35  1" fail on the spacing, "35 1 2" on what follows, and
    // 99999999999 because it is beyond a 32-bit int.
    const Case cases[] = {{"35 3001", true, 35}, {"-5 0", true, -5},         {"", false, 0},       {"35", false, 0},
                          {"35 ", false, 0},     {"35 x", false, 0},         {"35 1 2", false, 0}, {"35  1", false, 0},
                          {"35 -1", false, 0},   {"99999999999 1", false, 0}};
    for (const Case& c : cases) {
        auto package = DamagePackageCodec::Decode(c.payload);
        EXPECT_EQ(package.has_value(), c.reads) << '"' << c.payload << '"';
        // An empty optional must not be dereferenced, so the damage is compared only where a
        // package came back and one was expected.
        if (package && c.reads) {
            EXPECT_EQ(package->Damage, c.damage) << c.payload;
        }
    }
}

TEST(DamagePackageCodec, TravelsAsATaggedTextAndPlainTextsStayAsTheyAre) {
    testing_support::TestWorld world;  // registers the game's codecs
    std::string text;
    DamagePackage package{42, nullptr};
    ASSERT_TRUE(engine::RemoteArguments::Encode(engine::Argument::Of(package), text));
    // The literal is split after \x1e because a hex escape takes every hex digit that follows:
    // joined up, the D and a of "DamagePackage" would become part of it.
    EXPECT_EQ(text, std::string("\x1e") + "DamagePackage" + "\x1e" + "42 0");

    int damage = 0;
    std::string plain;
    engine::RemoteArguments::Decode(text, [&](engine::Argument a) {
        if (const auto* p = a.As<DamagePackage>()) damage = p->Damage;
    });
    engine::RemoteArguments::Decode("hello", [&](engine::Argument a) {
        if (const auto* s = a.As<std::string>()) plain = *s;
    });
    EXPECT_EQ(damage, 42);
    EXPECT_EQ(plain, "hello");

    bool called = false;
    // Neither an unknown tag nor a known tag with an unreadable body may reach the callback; each
    // leaves its own log line instead.
    engine::RemoteArguments::Decode(std::string("\x1e") + "Nothing\x1e" + "1",
                                    [&](engine::Argument) { called = true; });
    engine::RemoteArguments::Decode(std::string("\x1e") + "DamagePackage\x1e" + "zz",
                                    [&](engine::Argument) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(world.log().Contains("an argument of no known type was dropped"));
    EXPECT_TRUE(world.log().Contains("a DamagePackage argument that does not read was dropped"));
}

}  // namespace
