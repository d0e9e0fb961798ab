// Standard base64 (RFC 4648, with padding), for binary data kept in text stores.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wlan {

std::string Base64Encode(std::span<const uint8_t> bytes);

// Only the canonical form is accepted: no whitespace, padding to a multiple of four, and unused bits zero, so
// every byte sequence has exactly one text and a changed character never decodes to the same bytes.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace wlan
