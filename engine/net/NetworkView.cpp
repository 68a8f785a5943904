/*
 * Hands a view's calls to the running session, or straight to its own object when there is none.
 * Both paths end in Receive, which passes the call to the game object.
 */
#include "engine/net/NetworkView.h"

#include "engine/core/Describe.h"

namespace engine {

void NetworkView::Describe(TypeInfo<NetworkView>& t) {
    t.Field("viewID", &NetworkView::viewID).Field("ownerPeer", &NetworkView::ownerPeer);
}

bool NetworkView::isMine() const {
    // Offline the local peer is 0, ownerPeer's default, so an unassigned view is mine.
    return ownerPeer == (NetworkSession::HasInstance() ? NetworkSession::Instance().localPeer() : 0);
}

void NetworkView::RPC(std::string_view method, RpcTarget target) { Send(Name(method), target, {}); }

void NetworkView::Send(Name method, RpcTarget target, Argument argument) {
    if (NetworkSession::HasInstance()) {
        NetworkSession::Instance().SendRpc(*this, method, target, argument);
    } else if (target == RpcTarget::All) {
        Receive(method, argument);  // offline this peer is everyone
    }
}

void NetworkView::Receive(Name method, Argument argument) {
    if (GameObject* object = gameObject()) object->SendMessageArgument(method, argument);
}

}  // namespace engine
