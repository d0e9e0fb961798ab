// Hex texts come from hand-editable registry values: any bytes must decode within the buffer.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "store/hex_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the buffer size, so every bound from empty to a whole key is reached.
  const size_t count = data[0] % 33;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<uint8_t> out(count);
  if (wlan::HexTextToBytes(text, out) != 1) std::abort();
  // What the store writes must read back to the same bytes.
  std::string spaced = wlan::BytesToHexText(out, true);
  std::vector<uint8_t> back(count);
  wlan::HexTextToBytes(spaced, back);
  if (back != out) std::abort();
  if (wlan::KeyBitsFromText(text) % 64 != 0) std::abort();
  return 0;
}
