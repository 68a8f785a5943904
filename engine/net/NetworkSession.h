#pragma once

#include <string>
#include <vector>

#include "engine/core/Argument.h"
#include "engine/core/Name.h"

namespace engine {

class GameObject;
class NetworkView;

// Who a remote call goes to. All includes the sender.
enum class RpcTarget { All, Others };

// The networking service as network views see it: which peer this is, and a way to send a remote
// call on a view. Outside a networked flight there is no session and views act locally.
class NetworkSession {
public:
    virtual ~NetworkSession();

    virtual int localPeer() const = 0;
    // Sends a call of method on view to target; a session delivers the sender's own copy of an All
    // call itself, on the main thread.
    virtual void SendRpc(NetworkView& view, Name method, RpcTarget target, Argument argument) = 0;
    // Removes an object here and, when this peer owns its view, on every peer of the room.
    virtual void Destroy(GameObject& object);
    // The local object of a view id (this peer's own or a copy), or null.
    virtual NetworkView* FindView(int viewID) const;

    // The running session. Set by the networking system (or a test) for its lifetime; offline there is none.
    static NetworkSession& Instance();  // with none: logs an error and aborts
    static bool HasInstance() { return instance_ != nullptr; }
    static void Use(NetworkSession* session) { instance_ = session; }

private:
    static inline NetworkSession* instance_ = nullptr;
};

// A session of one peer that records every call it sends and delivers the calls addressed to all
// at once, as the network would deliver the sender's own copy. Tests use it to see what would go
// on the wire and to play the owning or a foreign peer.
class RecordingNetworkSession final : public NetworkSession {
public:
    struct Call {
        int viewID = 0;
        std::string method;
        RpcTarget target = RpcTarget::All;
    };

    explicit RecordingNetworkSession(int localPeer = 1);
    ~RecordingNetworkSession() override;  // stops being the running session

    int localPeer() const override { return localPeer_; }
    void SetLocalPeer(int peer) { localPeer_ = peer; }
    void SendRpc(NetworkView& view, Name method, RpcTarget target, Argument argument) override;
    void Destroy(GameObject& object) override;  // records "Destroy" as a call to all

    const std::vector<Call>& calls() const { return calls_; }
    int CountOf(std::string_view method) const;

private:
    int localPeer_;
    std::vector<Call> calls_;
};

}  // namespace engine
