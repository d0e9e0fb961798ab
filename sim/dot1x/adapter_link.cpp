#include "adapter_link.h"

#include <algorithm>
#include <climits>

namespace wlan::dot1x {
namespace {

uint32_t Load32(const uint8_t* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void Store32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

int32_t ReadPayload(AdapterHandle* h, uint32_t oid, std::vector<uint8_t>& out, size_t first_size,
                    size_t max_size, bool retry) {
  out.clear();
  std::vector<uint8_t> buffer(4 + std::min(first_size, max_size), 0);
  int32_t result = ::ReadOid(h, oid, buffer.data(), static_cast<int32_t>(buffer.size()));
  if (result != 0 && retry) {
    size_t wanted = Load32(buffer.data());
    if (wanted > buffer.size() - 4 && wanted <= max_size) {
      buffer.assign(4 + wanted, 0);
      result = ::ReadOid(h, oid, buffer.data(), static_cast<int32_t>(buffer.size()));
    }
  }
  if (result != 0) return result;
  size_t length = Load32(buffer.data());
  if (length > buffer.size() - 4) return -1;
  out.assign(buffer.begin() + 4, buffer.begin() + 4 + static_cast<std::ptrdiff_t>(length));
  return 0;
}

int32_t WritePayload(AdapterHandle* h, uint32_t oid, std::span<const uint8_t> payload) {
  if (payload.size() > INT32_MAX - 4) return -1;
  std::vector<uint8_t> buffer(4 + payload.size());
  Store32(buffer.data(), static_cast<uint32_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), buffer.begin() + 4);
  return ::WriteOid(h, oid, buffer.data(), static_cast<int32_t>(buffer.size()));
}

}  // namespace wlan::dot1x
