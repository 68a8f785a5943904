/*
 * Turns room-service messages into packet bytes and back. Encode picks the branch for the
 * message's type, writes its kind byte and then its fields through a Writer. The decoders read the
 * kind byte through a Reader, rebuild the message field by field, and let Done decide whether the
 * packet as a whole is accepted. Each Write helper and its Read counterpart must name the same
 * fields in the same order, because the bytes carry no field names. Range checks sit on the
 * reading side only; the Writer puts out what it is given.
 */
#include "engine/net/Protocol.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine::net {
namespace {

// Appends fields to the caller's buffer, which it clears first and holds by reference, so the
// buffer must outlive the writer. Numbers are split by shifting, which makes the bytes the same on
// any host.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) { out_.clear(); }
    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v) {
        // Low byte first: 1000, which is 0x03E8, goes out as E8 03.
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) {
        std::uint32_t bits;
        // Copies the float's bit pattern; a cast to an integer would round the value instead.
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Str(const std::string& s) {
        // The length goes out as one byte, so s must be at most 255 bytes. The largest string
        // limit used in decoding, 200, stays below that.
        U8(static_cast<std::uint8_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void Vec(const Vector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Quat(const Quaternion& q) {
        F32(q.x);
        F32(q.y);
        F32(q.z);
        F32(q.w);
    }

private:
    std::vector<std::uint8_t>& out_;
};

// Reads within the packet; the first failure sticks and names what was wrong.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool ok() const { return why_ == nullptr; }
    const char* why() const { return why_; }
    // Keeps the first reason only, since later failures are usually just consequences of it.
    void Fail(const char* why) {
        if (!why_) why_ = why;
    }
    bool Finish() {
        // Bytes left over mean the sender's layout differs from this one, so they fail the packet
        // even when each field read well.
        if (ok() && at_ != bytes_.size()) Fail("trailing bytes");
        return ok();
    }

    std::uint8_t U8() {
        // After a failure each read yields 0 and at_ stays put. Callers can therefore read a whole
        // message without checking between fields and ask once at the end.
        if (!ok() || at_ >= bytes_.size()) {
            Fail("message too short");
            return 0;
        }
        return bytes_[at_++];
    }
    std::uint16_t U16() {
        // The low byte is read in a statement of its own because the operands of | have no fixed
        // order of evaluation; two reads in one expression could swap the bytes.
        std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        std::uint32_t lo = U16();
        return lo | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32(float bound) {
        std::uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // The finite test is needed beside the bound: a NaN compares false with everything and
        // would pass the second test alone.
        if (!std::isfinite(v) || std::fabs(v) > bound) {
            Fail("number out of range");
            return 0.0f;
        }
        return v;
    }
    std::string Str(std::size_t maxLength) {
        std::size_t n = U8();
        if (!ok()) return {};
        if (n > maxLength) {
            Fail("string too long");
            return {};
        }
        // Compares with what is left rather than adding n to at_. Since at_ never passes the size,
        // the subtraction cannot wrap.
        if (bytes_.size() - at_ < n) {
            Fail("message too short");
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return s;
    }
    std::string Name(std::size_t maxLength) {
        std::string s = Str(maxLength);
        // Checks the characters only after a good read; a failed one returns an empty string and
        // already has its reason.
        if (ok() && !ValidName(s, maxLength)) Fail("bad name");
        return s;
    }
    // Scene names of an empty room are empty; otherwise names as usual.
    std::string OptionalName(std::size_t maxLength) {
        std::string s = Str(maxLength);
        if (ok() && !s.empty() && !ValidName(s, maxLength)) Fail("bad name");
        return s;
    }
    Vector3 Vec(float bound) {
        float x = F32(bound);
        float y = F32(bound);
        return {x, y, F32(bound)};
    }
    Quaternion Quat() {
        Quaternion q;
        // Each component may exceed 1 by a hundredth, which leaves room for rounding in the
        // sender's normalisation.
        q.x = F32(1.01f);
        q.y = F32(1.01f);
        q.z = F32(1.01f);
        q.w = F32(1.01f);
        float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        // norm is the squared length, so lengths from about 0.95 to 1.05 pass. Four zeros give 0
        // and are refused, so a decoded rotation always has a direction to normalise.
        if (ok() && (norm < 0.9f || norm > 1.1f)) Fail("rotation not a unit quaternion");
        return q;
    }
    std::int32_t ViewID() {
        std::int32_t id = I32();
        // Accepts 1001 to 60000999 without the multiples of 1000. For example 2003 is object 3 of
        // peer 2, while 2000 would be object 0, which no peer hands out, and 999 would belong to
        // peer 0.
        if (ok() && (id < kViewsPerPeer || id >= (kMaxPeerId + 1) * kViewsPerPeer || id % kViewsPerPeer == 0))
            Fail("bad view id");
        return id;
    }
    std::int32_t Peer() {
        std::int32_t peer = I32();
        // Peer 0 is refused because a session takes a local peer of 0 to mean it is not connected.
        if (ok() && (peer < 1 || peer > kMaxPeerId)) Fail("bad peer id");
        return peer;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    const char* why_ = nullptr;
};

void WriteValue(Writer& w, const Value& value) {
    // The variant's index is the type byte, so the order of the alternatives in Value is part of
    // the wire format. Reordering them changes what each byte means, and ReadValue's cases must
    // follow.
    w.U8(static_cast<std::uint8_t>(value.index()));
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // One test matches for each alternative that has data; an empty argument matches none
            // and is the type byte alone.
            if constexpr (std::is_same_v<V, bool>) w.U8(v ? 1 : 0);
            if constexpr (std::is_same_v<V, std::int32_t>) w.I32(v);
            if constexpr (std::is_same_v<V, float>) w.F32(v);
            if constexpr (std::is_same_v<V, std::string>) w.Str(v);
            if constexpr (std::is_same_v<V, Vector3>) w.Vec(v);
        },
        value);
}

Value ReadValue(Reader& r) {
    switch (r.U8()) {
        case 0:
            return std::monostate{};
        case 1: {
            std::uint8_t b = r.U8();
            // Takes only 0 and 1, so each bool has a single encoding.
            if (b > 1) r.Fail("bad bool");
            return b == 1;
        }
        case 2:
            return r.I32();
        case 3:
            // A float argument has the same limit as a coordinate, one million either way, while
            // an int may take its whole range.
            return r.F32(kMaxCoordinate);
        case 4:
            return r.Str(kMaxStringArgument);
        case 5:
            return r.Vec(kMaxCoordinate);
        default:
            r.Fail("bad argument type");
            return std::monostate{};
    }
}

void WriteInstantiate(Writer& w, const Instantiate& m) {
    w.I32(m.viewID);
    w.Str(m.prefab);
    w.Vec(m.position);
    w.Quat(m.rotation);
}
// Reads each field in a separate statement to keep the order WriteInstantiate uses. A bad field
// doesn't stop the function; the half-filled result is discarded later by Done.
Instantiate ReadInstantiate(Reader& r) {
    Instantiate m;
    m.viewID = r.ViewID();
    m.prefab = r.Name(kMaxPrefabName);
    m.position = r.Vec(kMaxCoordinate);
    m.rotation = r.Quat();
    return m;
}
void WriteRpc(Writer& w, const Rpc& m) {
    w.I32(m.viewID);
    w.U8(static_cast<std::uint8_t>(m.target));
    w.Str(m.method);
    WriteValue(w, m.argument);
}
Rpc ReadRpc(Reader& r) {
    Rpc m;
    m.viewID = r.ViewID();
    std::uint8_t target = r.U8();
    // The cast below runs even for a bad target, but the failure recorded here keeps that message
    // from being returned.
    if (target > 1) r.Fail("bad call target");
    m.target = static_cast<Target>(target);
    m.method = r.Name(kMaxMethodName);
    m.argument = ReadValue(r);
    return m;
}
void WritePose(Writer& w, const Pose& m) {
    w.I32(m.viewID);
    w.U32(m.time);
    w.Vec(m.position);
    w.Quat(m.rotation);
    w.Vec(m.velocity);
}
Pose ReadPose(Reader& r) {
    Pose m;
    m.viewID = r.ViewID();
    // Any 32-bit time is accepted, as there is no range to hold a sender's clock to.
    m.time = r.U32();
    m.position = r.Vec(kMaxCoordinate);
    m.rotation = r.Quat();
    // Velocity has its own, tighter bound: ten thousand a component against a million for
    // positions.
    m.velocity = r.Vec(kMaxSpeed);
    return m;
}

// Accepts or rejects a finished message. The caller builds the message in the argument list, and
// arguments are evaluated before the body runs, so all its reads are over when Finish looks for
// leftovers. why is written only on failure and may be null.
template <class M>
std::optional<M> Done(Reader& r, M message, std::string* why) {
    if (r.Finish()) return message;
    if (why) *why = r.why();
    return std::nullopt;
}

}  // namespace

bool ValidName(std::string_view name, std::size_t maxLength) {
    if (name.empty() || name.size() > maxLength) return false;
    for (char c : name) {
        // Compares against explicit ranges, so the result doesn't depend on the locale. Bytes of
        // 128 and up fall outside them whether char is signed or not.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
                  c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    return true;
}

// Integer division drops the object's number: 2003 / 1000 is 2.
int OwnerOfView(int viewID) { return viewID / kViewsPerPeer; }

// The branches are tried by type at compile time. A type added to ClientMessage without a branch
// here would still compile and leave out empty, so a new message needs its branch, its kind and a
// case in DecodeClient.
void Encode(const ClientMessage& message, std::vector<std::uint8_t>& out) {
    Writer w(out);
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Hello>) {
                w.U8(static_cast<std::uint8_t>(Kind::Hello));
                w.U16(m.version);
            } else if constexpr (std::is_same_v<M, CreateRoom>) {
                w.U8(static_cast<std::uint8_t>(Kind::CreateRoom));
                w.Str(m.room);
            } else if constexpr (std::is_same_v<M, JoinRoom>) {
                w.U8(static_cast<std::uint8_t>(Kind::JoinRoom));
                w.Str(m.room);
            } else if constexpr (std::is_same_v<M, LeaveRoom>) {
                // Nothing to say beyond the kind, so the packet is a single byte.
                w.U8(static_cast<std::uint8_t>(Kind::LeaveRoom));
            } else if constexpr (std::is_same_v<M, LoadScene>) {
                w.U8(static_cast<std::uint8_t>(Kind::LoadScene));
                w.Str(m.scene);
            } else if constexpr (std::is_same_v<M, Instantiate>) {
                w.U8(static_cast<std::uint8_t>(Kind::Instantiate));
                WriteInstantiate(w, m);
            } else if constexpr (std::is_same_v<M, Destroy>) {
                w.U8(static_cast<std::uint8_t>(Kind::Destroy));
                w.I32(m.viewID);
            } else if constexpr (std::is_same_v<M, Rpc>) {
                w.U8(static_cast<std::uint8_t>(Kind::Rpc));
                WriteRpc(w, m);
            } else if constexpr (std::is_same_v<M, Pose>) {
                w.U8(static_cast<std::uint8_t>(Kind::Pose));
                WritePose(w, m);
            }
        },
        message);
}

// Mirrors the client's Encode for the other direction. Service kinds start at 64, so the two sets
// of kind bytes don't overlap and a packet given to the wrong decoder ends as an unknown kind.
void Encode(const ServiceMessage& message, std::vector<std::uint8_t>& out) {
    Writer w(out);
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Welcome>) {
                w.U8(static_cast<std::uint8_t>(Kind::Welcome));
                w.I32(m.peer);
            } else if constexpr (std::is_same_v<M, RoomJoined>) {
                w.U8(static_cast<std::uint8_t>(Kind::RoomJoined));
                w.Str(m.room);
                // Written as exactly 0 or 1, the only values DecodeService takes.
                w.U8(m.created ? 1 : 0);
                w.Str(m.scene);
            } else if constexpr (std::is_same_v<M, Failed>) {
                w.U8(static_cast<std::uint8_t>(Kind::Failed));
                w.U8(static_cast<std::uint8_t>(m.operation));
                w.Str(m.reason);
            } else if constexpr (std::is_same_v<M, PeerJoined>) {
                w.U8(static_cast<std::uint8_t>(Kind::PeerJoined));
                w.I32(m.peer);
            } else if constexpr (std::is_same_v<M, PeerLeft>) {
                w.U8(static_cast<std::uint8_t>(Kind::PeerLeft));
                w.I32(m.peer);
            } else if constexpr (std::is_same_v<M, SceneLoaded>) {
                w.U8(static_cast<std::uint8_t>(Kind::SceneLoaded));
                w.Str(m.scene);
            } else if constexpr (std::is_same_v<M, Spawned>) {
                w.U8(static_cast<std::uint8_t>(Kind::Spawned));
                w.I32(m.owner);
                WriteInstantiate(w, m.object);
            } else if constexpr (std::is_same_v<M, Destroyed>) {
                w.U8(static_cast<std::uint8_t>(Kind::Destroyed));
                w.I32(m.viewID);
            } else if constexpr (std::is_same_v<M, RpcCall>) {
                w.U8(static_cast<std::uint8_t>(Kind::RpcCall));
                w.I32(m.sender);
                // The call travels in the same layout as in the client's own message, with the
                // sender put in front.
                WriteRpc(w, m.call);
            } else if constexpr (std::is_same_v<M, PoseUpdate>) {
                // Differs from a client's Pose only in the kind byte. No sender is included, as
                // OwnerOfView gets the owner from the view id.
                w.U8(static_cast<std::uint8_t>(Kind::PoseUpdate));
                WritePose(w, m.pose);
            }
        },
        message);
}

std::optional<ClientMessage> DecodeClient(std::span<const std::uint8_t> bytes, std::string* why) {
    Reader r(bytes);
    // Failing before the first read makes U8 return 0, which is no kind, so the switch goes to
    // default. The first reason sticks, so why says the message was too long. An empty packet
    // takes the same way and reports too short.
    if (bytes.size() > kMaxMessageBytes) r.Fail("message too long");
    switch (static_cast<Kind>(r.U8())) {
        case Kind::Hello: {
            Hello m{r.U16()};
            // A version mismatch is recorded before Done looks for trailing bytes, so a longer
            // greeting of another version is reported as a version problem.
            if (r.ok() && m.version != kProtocolVersion) r.Fail("unknown protocol version");
            return Done<ClientMessage>(r, m, why);
        }
        case Kind::CreateRoom:
            return Done<ClientMessage>(r, CreateRoom{r.Name(kMaxRoomName)}, why);
        case Kind::JoinRoom:
            return Done<ClientMessage>(r, JoinRoom{r.Name(kMaxRoomName)}, why);
        case Kind::LeaveRoom:
            return Done<ClientMessage>(r, LeaveRoom{}, why);
        case Kind::LoadScene:
            return Done<ClientMessage>(r, LoadScene{r.Name(kMaxPrefabName)}, why);
        case Kind::Instantiate:
            return Done<ClientMessage>(r, ReadInstantiate(r), why);
        case Kind::Destroy:
            return Done<ClientMessage>(r, Destroy{r.ViewID()}, why);
        case Kind::Rpc:
            return Done<ClientMessage>(r, ReadRpc(r), why);
        case Kind::Pose:
            return Done<ClientMessage>(r, ReadPose(r), why);
        default:
            r.Fail("unknown message kind");
            if (why) *why = r.why();
            return std::nullopt;
    }
}

std::optional<ServiceMessage> DecodeService(std::span<const std::uint8_t> bytes, std::string* why) {
    Reader r(bytes);
    // An oversized packet is refused without reading a field, as in DecodeClient.
    if (bytes.size() > kMaxMessageBytes) r.Fail("message too long");
    switch (static_cast<Kind>(r.U8())) {
        case Kind::Welcome:
            return Done<ServiceMessage>(r, Welcome{r.Peer()}, why);
        case Kind::RoomJoined: {
            RoomJoined m;
            m.room = r.Name(kMaxRoomName);
            std::uint8_t created = r.U8();
            if (created > 1) r.Fail("bad bool");
            m.created = created == 1;
            // The scene may be empty here, unlike in SceneLoaded, because a room can be joined
            // before anyone has loaded one.
            m.scene = r.OptionalName(kMaxPrefabName);
            return Done<ServiceMessage>(r, std::move(m), why);
        }
        case Kind::Failed: {
            Failed m;
            std::uint8_t op = r.U8();
            // 1 to 3 are Connect, CreateRoom and JoinRoom; a new operation needs this range
            // widened.
            if (op < 1 || op > 3) r.Fail("bad operation");
            m.operation = static_cast<Operation>(op);
            // Read as plain text rather than a name, so a reason may hold punctuation or be empty;
            // only its length is limited.
            m.reason = r.Str(kMaxReason);
            return Done<ServiceMessage>(r, std::move(m), why);
        }
        case Kind::PeerJoined:
            return Done<ServiceMessage>(r, PeerJoined{r.Peer()}, why);
        case Kind::PeerLeft:
            return Done<ServiceMessage>(r, PeerLeft{r.Peer()}, why);
        case Kind::SceneLoaded:
            return Done<ServiceMessage>(r, SceneLoaded{r.Name(kMaxPrefabName)}, why);
        case Kind::Spawned: {
            Spawned m;
            m.owner = r.Peer();
            m.object = ReadInstantiate(r);
            return Done<ServiceMessage>(r, std::move(m), why);
        }
        case Kind::Destroyed:
            return Done<ServiceMessage>(r, Destroyed{r.ViewID()}, why);
        case Kind::RpcCall: {
            RpcCall m;
            m.sender = r.Peer();
            m.call = ReadRpc(r);
            return Done<ServiceMessage>(r, std::move(m), why);
        }
        case Kind::PoseUpdate:
            return Done<ServiceMessage>(r, PoseUpdate{ReadPose(r)}, why);
        default:
            r.Fail("unknown message kind");
            if (why) *why = r.why();
            return std::nullopt;
    }
}

}  // namespace engine::net
