#include "server/fuzz/MessageCheck.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/net/Protocol.h"

namespace contrail_server {

void CheckClientMessage(const std::uint8_t* data, std::size_t size) {
    namespace net = engine::net;
    auto message = net::DecodeClient({data, size});
    if (!message) return;
    std::vector<std::uint8_t> again;
    net::Encode(*message, again);
    // Floats read back bit for bit, so a decoded message re-encodes to the packet it came from.
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) {
        std::fputs("a decoded message encodes differently\n", stderr);
        std::abort();
    }
    if (!net::DecodeClient(again)) {
        std::fputs("an encoded message does not decode\n", stderr);
        std::abort();
    }
}

}  // namespace contrail_server
