// Information elements come from any access point in range: any block must give one of the known texts.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "survey/scan_decode.h"

namespace {

bool OneOf(std::string_view text, std::initializer_list<std::string_view> allowed) {
  for (std::string_view a : allowed) {
    if (text == a) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  wlan::ScanOptions config;
  config.WPAMode = data[0] & 1;
  config.WPA2Mode = (data[0] >> 1) & 1;
  const std::span<const uint8_t> block(data + 1, size - 1);

  const wlan::SecurityElements found = wlan::ParseSecurityElements(block);
  const wlan::SecurityTexts texts = wlan::DecodeSecurity(block, config);
  if (!OneOf(texts.authentication, {"", "Auto", "WPA", "WPA2", "WPAPSK", "WPA2PSK"})) std::abort();
  if (!OneOf(texts.cipher, {"", "None", "WEP", "TKIP", "AES"})) std::abort();
  // Types are only ever set by a WPA or RSN element.
  if (!found.wpa_seen && !found.rsn_seen && (texts.authentication != "Auto" || texts.cipher != "None"))
    std::abort();

  // A walk the element walker finds sound can only be cut short by a suite count.
  wlan::ElementWalker walker(block);
  size_t walked = 0;
  while (std::optional<wlan::Element> element = walker.Next()) walked += 2 + element->body.size();
  if (walked > block.size()) std::abort();
  if (walker.malformed() && !found.malformed) std::abort();

  const std::string text = wlan::EncryptionText(texts.authentication, texts.cipher, data[0] & 4);
  if (texts.cipher == "None" ? !OneOf(text, {"None", "WEP"})
                             : text != texts.authentication + "-" + texts.cipher) {
    std::abort();
  }
  return 0;
}
