#include "adapter_link.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/little_endian.h"

namespace wlan::dot1x {
namespace {}  // namespace

int32_t ReadPayload(AdapterHandle* h, uint32_t oid, std::vector<uint8_t>& out, size_t first_size,
                    size_t max_size, bool retry) {
  out.clear();
  // The key negotiation looks for a frame of up to 4 KB ten times a second and nearly always finds none:
  // only the length in front is cleared, the adapter writes what it returns.
  size_t size = 4 + std::min(first_size, max_size);
  auto buffer = std::make_unique_for_overwrite<uint8_t[]>(size);
  PutLe32(buffer.get(), 0);
  int32_t result = ::ReadOid(h, oid, buffer.get(), static_cast<int32_t>(size));
  if (result != 0 && retry) {
    size_t wanted = GetLe32(buffer.get());
    if (wanted > size - 4 && wanted <= max_size) {
      size = 4 + wanted;
      buffer = std::make_unique_for_overwrite<uint8_t[]>(size);
      PutLe32(buffer.get(), 0);
      result = ::ReadOid(h, oid, buffer.get(), static_cast<int32_t>(size));
    }
  }
  if (result != 0) return result;
  size_t length = GetLe32(buffer.get());
  if (length > size - 4) return -1;
  out.assign(buffer.get() + 4, buffer.get() + 4 + length);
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
