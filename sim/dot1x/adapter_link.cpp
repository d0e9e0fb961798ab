#include "adapter_link.h"

#include <algorithm>
#include <climits>

#include "platform/little_endian.h"

namespace wlan::dot1x {
namespace {}  // namespace

int32_t ReadPayload(AdapterHandle* h, uint32_t oid, std::vector<uint8_t>& out, size_t first_size,
                    size_t max_size, bool retry) {
  out.clear();
  std::vector<uint8_t> buffer(4 + std::min(first_size, max_size), 0);
  int32_t result = ::ReadOid(h, oid, buffer.data(), static_cast<int32_t>(buffer.size()));
  if (result != 0 && retry) {
    size_t wanted = GetLe32(buffer.data());
    if (wanted > buffer.size() - 4 && wanted <= max_size) {
      buffer.assign(4 + wanted, 0);
      result = ::ReadOid(h, oid, buffer.data(), static_cast<int32_t>(buffer.size()));
    }
  }
  if (result != 0) return result;
  size_t length = GetLe32(buffer.data());
  if (length > buffer.size() - 4) return -1;
  out.assign(buffer.begin() + 4, buffer.begin() + 4 + static_cast<std::ptrdiff_t>(length));
  return 0;
}

int32_t WritePayload(AdapterHandle* h, uint32_t oid, std::span<const uint8_t> payload) {
  if (payload.size() > INT32_MAX - 4) return -1;
  std::vector<uint8_t> buffer(4 + payload.size());
  PutLe32(buffer.data(), static_cast<uint32_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), buffer.begin() + 4);
  return ::WriteOid(h, oid, buffer.data(), static_cast<int32_t>(buffer.size()));
}

}  // namespace wlan::dot1x
