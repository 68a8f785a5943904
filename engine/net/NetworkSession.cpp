/*
 * Keeps one running session reachable and supplies a recording one that notes calls instead of
 * sending them. The recorder makes itself the running session when built. SendRpc and Destroy
 * append to calls_ before they act, so any calls a receiver makes in turn are listed after their
 * cause.
 */
#include "engine/net/NetworkSession.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SystemInstance.h"
#include "engine/net/NetworkView.h"

namespace engine {

NetworkSession::~NetworkSession() = default;

NetworkSession& NetworkSession::Instance() { return RunningInstance(instance_, "No NetworkSession is running"); }

void NetworkSession::Destroy(GameObject& object) { Object::Destroy(&object); }

NetworkView* NetworkSession::FindView(int) const { return nullptr; }

RecordingNetworkSession::RecordingNetworkSession(int localPeer) : localPeer_(localPeer) { Use(this); }

RecordingNetworkSession::~RecordingNetworkSession() {
    // Clears the pointer only while it still names this session, so one put in place later stays.
    if (HasInstance() && &Instance() == this) Use(nullptr);
}

void RecordingNetworkSession::SendRpc(NetworkView& view, Name method, RpcTarget target, Argument argument) {
    calls_.push_back({view.viewID, std::string(method.str()), target});
    if (target == RpcTarget::All) view.Receive(method, argument);
}

void RecordingNetworkSession::Destroy(GameObject& object) {
    const NetworkView* view = object.GetComponent<NetworkView>();
    // An object without a view is recorded under id 0.
    calls_.push_back({view ? view->viewID : 0, "Destroy", RpcTarget::All});
    Object::Destroy(&object);
}

int RecordingNetworkSession::CountOf(std::string_view method) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

}  // namespace engine
