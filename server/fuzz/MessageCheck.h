#pragma once

#include <cstddef>
#include <cstdint>

namespace contrail_server {

// Decodes bytes as the service decodes a client's packet; what decodes must encode back to the
// same bytes, and decode again to the same message. Aborts when either fails.
void CheckClientMessage(const std::uint8_t* data, std::size_t size);

}  // namespace contrail_server
