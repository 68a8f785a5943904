#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkSession.h"

namespace engine {

// A networked object's identity: its view id, the peer that owns it, and remote calls by method
// name. Without a running session the local peer (0) owns every view and calls are local.
class NetworkView final : public Behaviour {
public:
    static void Describe(TypeInfo<NetworkView>& t);

    int viewID = 0;
    int ownerPeer = 0;

    bool isMine() const;

    // Calls method on this object's components on the target peers.
    void RPC(std::string_view method, RpcTarget target);
    template <class A>
    void RPC(std::string_view method, RpcTarget target, const A& argument);

    // A remote call arriving for this view: runs method on every component of the object.
    void Receive(Name method, Argument argument);

private:
    void Send(Name method, RpcTarget target, Argument argument);
};

template <class A>
void NetworkView::RPC(std::string_view method, RpcTarget target, const A& argument) {
    detail::WithMessageArgument(argument, [&](Argument a) { Send(Name(method), target, a); });
}

}  // namespace engine
