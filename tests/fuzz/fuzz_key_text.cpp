// Typed and pasted key texts: any bytes must convert and decode within bounds, and what the page writes
// must read back as the key it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "store/hex_text.h"
#include "store/key_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // ASCII entry: two digits per character whatever its code, and they decode back to the same characters.
  const std::string hex = wlan::AsciiToHex(text);
  if (hex.size() != 2 * text.size()) std::abort();
  const std::vector<uint8_t> bytes = wlan::KeyBytesOfHexText(hex);
  if (bytes.size() != std::min(text.size(), wlan::kMaxKeyBytes)) std::abort();
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != static_cast<uint8_t>(text[i])) std::abort();
  }
  // Hex entry: only digits and the mask survive the filter; decoding never gives more than a key.
  const std::string kept = wlan::FilterHexKeyText(text);
  if (wlan::FilterHexKeyText(kept) != kept) std::abort();
  if (wlan::KeyBytesOfHexText(text).size() > wlan::kMaxKeyBytes) std::abort();
  // A key of a valid length keeps its class through the spaced form the store writes.
  const int index = wlan::LengthIndexOfKeyText(kept);
  if (index >= 0 && !wlan::IsMaskText(kept)) {
    const std::vector<uint8_t> key = wlan::KeyBytesOfHexText(kept);
    if (key.size() != wlan::KeyBytesOfLengthIndex(index)) std::abort();
    if (wlan::LengthIndexOfKeyText(wlan::BytesToHexText(key, true)) != index) std::abort();
  }
  return 0;
}
