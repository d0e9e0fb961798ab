// wlanutil-psk SSID PASSPHRASE: the pre-shared key the 802.1X library derives, printed as 64 hex digits, for
// checking a network's key by hand and for timing the derivation against other tools.
#include <cstdio>
#include <cstring>
#include <string>

#include "security/dot1x_library.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: wlanutil-psk SSID PASSPHRASE [LIBRARY]\n");
    return 2;
  }
  const std::string path = argc == 4 ? argv[3] : WLAN_DOT1X_LIBRARY;
  std::string error;
  auto library = wlan::LoadDot1xLibrary(path, error);
  if (!library) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string ssid = argv[1];
  uint8_t psk[32] = {};
  if (library->table.Get_PSK_Key_32byte(argv[2], reinterpret_cast<const uint8_t*>(ssid.data()),
                                        static_cast<int32_t>(ssid.size()), 4096, psk, sizeof psk) != 0) {
    std::fprintf(stderr, "the passphrase must have 8 to 63 characters and the SSID 1 to 32\n");
    return 1;
  }
  for (uint8_t byte : psk) std::printf("%02x", byte);
  std::printf("\n");
  return 0;
}
