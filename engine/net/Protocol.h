#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::net {

// The room service's wire format. Every message is one ENet packet: a kind byte, then fields in
// little-endian order; strings are a length byte and that many bytes. Both sides decode with the
// bounds below and treat anything else as malformed.
inline constexpr std::uint16_t kProtocolVersion = 1;
inline constexpr std::uint16_t kDefaultPort = 7350;
inline constexpr std::size_t kMaxMessageBytes = 1024;
inline constexpr std::size_t kMaxRoomName = 32;
inline constexpr std::size_t kMaxPrefabName = 64;
inline constexpr std::size_t kMaxMethodName = 64;
inline constexpr std::size_t kMaxStringArgument = 200;
inline constexpr std::size_t kMaxReason = 120;
inline constexpr float kMaxCoordinate = 1.0e6f;
inline constexpr float kMaxSpeed = 1.0e4f;
// View ids carry their owner: peer * kViewsPerPeer + n, n in [1, kViewsPerPeer).
inline constexpr int kViewsPerPeer = 1000;
inline constexpr int kMaxPeerId = 60000;

// Channels: reliable ordered for everything but poses, which go unreliable and sequenced.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kPoseChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

enum class Kind : std::uint8_t {
    // client to service
    Hello = 1,
    CreateRoom,
    JoinRoom,
    LeaveRoom,
    LoadScene,
    Instantiate,
    Destroy,
    Rpc,
    Pose,
    // service to client
    Welcome = 64,
    RoomJoined,
    Failed,
    PeerJoined,
    PeerLeft,
    SceneLoaded,
    Spawned,
    Destroyed,
    RpcCall,
    PoseUpdate,
};

enum class Operation : std::uint8_t { Connect = 1, CreateRoom, JoinRoom };
enum class Target : std::uint8_t { All = 0, Others = 1 };

// A remote call's argument on the wire: none, bool, int, float, string or vector.
using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, Vector3>;

struct Hello {
    std::uint16_t version = kProtocolVersion;
};
struct CreateRoom {
    std::string room;
};
struct JoinRoom {
    std::string room;
};
struct LeaveRoom {};
struct LoadScene {
    std::string scene;
};
struct Instantiate {
    std::int32_t viewID = 0;
    std::string prefab;
    Vector3 position;
    Quaternion rotation;
};
struct Destroy {
    std::int32_t viewID = 0;
};
struct Rpc {
    std::int32_t viewID = 0;
    Target target = Target::All;
    std::string method;
    Value argument;
};
struct Pose {
    std::int32_t viewID = 0;
    std::uint32_t time = 0;  // the sender's clock in milliseconds, relayed as it is
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
};
struct Welcome {
    std::int32_t peer = 0;
};
struct RoomJoined {
    std::string room;
    bool created = false;
    std::string scene;  // the room's scene, empty before anyone loads one
};
struct Failed {
    Operation operation = Operation::Connect;
    std::string reason;
};
struct PeerJoined {
    std::int32_t peer = 0;
};
struct PeerLeft {
    std::int32_t peer = 0;
};
struct SceneLoaded {
    std::string scene;
};
struct Spawned {
    std::int32_t owner = 0;
    Instantiate object;
};
struct Destroyed {
    std::int32_t viewID = 0;
};
struct RpcCall {
    std::int32_t sender = 0;
    Rpc call;
};
struct PoseUpdate {
    Pose pose;
};

using ClientMessage = std::variant<Hello, CreateRoom, JoinRoom, LeaveRoom, LoadScene, Instantiate, Destroy, Rpc, Pose>;
using ServiceMessage = std::variant<Welcome, RoomJoined, Failed, PeerJoined, PeerLeft, SceneLoaded, Spawned, Destroyed,
                                    RpcCall, PoseUpdate>;

// Encoding appends to out (cleared first) and never fails for values that decode.
void Encode(const ClientMessage& message, std::vector<std::uint8_t>& out);
void Encode(const ServiceMessage& message, std::vector<std::uint8_t>& out);

// Decoding reads a whole packet; anything short, long, out of range or of the wrong kind is nullopt,
// with a short reason in why.
std::optional<ClientMessage> DecodeClient(std::span<const std::uint8_t> bytes, std::string* why = nullptr);
std::optional<ServiceMessage> DecodeService(std::span<const std::uint8_t> bytes, std::string* why = nullptr);

// Room, scene, prefab and method names: printable ASCII letters, digits and " _-./", not empty.
bool ValidName(std::string_view name, std::size_t maxLength);
int OwnerOfView(int viewID);

}  // namespace engine::net
