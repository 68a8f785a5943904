/*
 * Checks the wire format from both sides: valid client messages survive encoding and decoding, and
 * damaged ones are refused with an exact reason. Most bad inputs start as properly encoded
 * messages with one thing changed, so the reason can be tied to that change. The last case replays
 * the stored fuzz seeds through the same check and decoder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/net/Protocol.h"
#include "server/fuzz/MessageCheck.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> Bytes(const net::ClientMessage& message) {
    std::vector<std::uint8_t> out;
    net::Encode(message, out);
    return out;
}

// A pose that passes every check, so a malformed case can spoil one field and leave the rest
// valid.
net::Pose APose() {
    net::Pose pose;
    pose.viewID = 1001;
    pose.time = 77;
    pose.position = {1, 2, 3};
    pose.rotation = Quaternion::Euler(10, 20, 30);
    pose.velocity = {100, 0, -5};
    return pose;
}

TEST(Protocol, EveryClientMessageReadsBackAsItWasWritten) {
    const std::vector<net::ClientMessage> messages = {
        net::Hello{},
        net::CreateRoom{"Test"},
        net::JoinRoom{"A room_2.b-c/d"},
        net::LeaveRoom{},
        net::LoadScene{"Multiplayer"},
        net::Instantiate{2003, "aircraft/player_jet", {1, -2, 3}, Quaternion::Euler(0, 90, 0)},
        net::Destroy{2003},
        net::Rpc{2003, net::Target::Others, "RPC_ApplyDamage", std::int32_t{-7}},
        net::Rpc{2003, net::Target::All, "RPC_Note", std::string(net::kMaxStringArgument, 'x')},
        net::Rpc{2003, net::Target::All, "RPC_Go", Vector3{1, 2, 3}},
        net::Rpc{2003, net::Target::All, "RPC_Go", true},
        net::Rpc{2003, net::Target::All, "RPC_Go", 0.5f},
        APose(),
    };
    for (const net::ClientMessage& message : messages) {
        std::vector<std::uint8_t> bytes = Bytes(message);
        auto back = net::DecodeClient(bytes);
        ASSERT_TRUE(back) << "kind " << int(bytes[0]);
        // Encoding the decoded message again and comparing bytes covers every field without
        // needing equality on the message types. The index check then confirms that the same kind
        // came back.
        EXPECT_EQ(Bytes(*back), bytes);
        EXPECT_EQ(back->index(), message.index());
        EXPECT_LE(bytes.size(), net::kMaxMessageBytes);
    }
}

TEST(Protocol, MalformedClientMessagesAreRefusedWithAReason) {
    auto pose = [](auto change) {
        net::Pose p = APose();
        // Each change works on a fresh copy, so no damage carries over between cases.
        change(p);
        return Bytes(p);
    };
    std::vector<std::uint8_t> trailing = Bytes(net::Destroy{1001});
    trailing.push_back(0);
    std::vector<std::uint8_t> longString = Bytes(net::CreateRoom{"Test"});
    // Byte 1 is the name's length, after the kind byte. It claims 30 characters where 4 follow,
    // and 30 is short enough not to be refused as too long, so the missing bytes are what fails.
    longString[1] = 30;  // says more than there is
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string what;
        std::vector<std::uint8_t> bytes;
        std::string why;
    };
    // The reasons are compared word for word, so rewording one in the decoder means changing it
    // here. Among view ids, 3000 is refused as number 0 of its peer, while 1001 and 2003 are
    // accepted elsewhere in these tests.
    const std::vector<Case> cases = {
        {"empty", {}, "message too short"},
        {"unknown kind", {99}, "unknown message kind"},
        {"service kind from a client",
         {static_cast<std::uint8_t>(net::Kind::Welcome), 1, 0, 0, 0},
         "unknown message kind"},
        {"old version", {1, 0, 0}, "unknown protocol version"},
        {"trailing bytes", trailing, "trailing bytes"},
        {"string past the end", longString, "message too short"},
        {"empty room name", Bytes(net::CreateRoom{""}), "bad name"},
        {"room name too long", Bytes(net::CreateRoom{std::string(33, 'a')}), "string too long"},
        {"control characters", Bytes(net::JoinRoom{"Te\nst"}), "bad name"},
        {"view id 0 of a peer", Bytes(net::Destroy{3000}), "bad view id"},
        {"negative view id", Bytes(net::Destroy{-5}), "bad view id"},
        {"not a number", pose([&](net::Pose& p) { p.position.x = nan; }), "number out of range"},
        {"far away", pose([](net::Pose& p) { p.position.z = 2.0e6f; }), "number out of range"},
        {"too fast", pose([](net::Pose& p) { p.velocity.y = 2.0e4f; }), "number out of range"},
        {"not a rotation", pose([](net::Pose& p) {
             // The squared length is 0.01 + 0.01 = 0.02, far from the 1 of a unit quaternion.
             p.rotation = {0.1f, 0, 0, 0.1f};
         }),
         "rotation not a unit quaternion"},
        {"bad call target",
         [] {
             auto b = Bytes(net::Rpc{1001, net::Target::All, "RPC_A", std::monostate{}});
             // The kind byte and a four-byte view id come first, which puts the call target at
             // byte 5. A change to that layout would make this spoil another field.
             b[5] = 7;
             return b;
         }(),
         "bad call target"},
        {"bad argument type",
         [] {
             auto b = Bytes(net::Rpc{1001, net::Target::All, "RPC_A", std::monostate{}});
             // An empty argument writes nothing after its type byte, so the last byte is the type
             // itself.
             b.back() = 9;
             return b;
         }(),
         "bad argument type"},
        {"too long", std::vector<std::uint8_t>(net::kMaxMessageBytes + 1, 4), "message too long"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason from the previous case can't make this one
        // pass.
        std::string why;
        EXPECT_FALSE(net::DecodeClient(c.bytes, &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}

// The fuzz target's seed corpus, replayed: every seed goes through the same check the fuzzer runs,
// and the well-formed ones decode.
TEST(Protocol, TheFuzzSeedCorpusPassesTheMessageCheck) {
    // Built from the source directory, so the test doesn't depend on where it is started.
    const std::filesystem::path corpus = std::filesystem::path(CONTRAIL_SOURCE_DIR) / "server/fuzz/corpus";
    int seeds = 0;
    int decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        // Binary mode keeps newline bytes as they are, and the empty braces stand for the
        // end-of-stream iterator, so the whole file is read.
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        contrail_server::CheckClientMessage(bytes.data(), bytes.size());
        ++seeds;
        decoded += net::DecodeClient(bytes).has_value();
    }
    // The minimum catches a corpus that has mostly gone missing. New well-formed seeds need no
    // change here, but another malformed one means raising the 2 below.
    EXPECT_GE(seeds, 10);
    EXPECT_EQ(decoded, seeds - 2) << "all but the two malformed seeds decode";
}

}  // namespace
