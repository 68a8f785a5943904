// libFuzzer target: the service's decoding of a client's packets.
#include <cstddef>
#include <cstdint>

#include "server/fuzz/MessageCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    contrail_server::CheckClientMessage(data, size);
    return 0;
}
