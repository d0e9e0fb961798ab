/*
 * Setters that send one setting to the adapter through the library and, only when it answers 0,
 * write the same value to the store's live record of the current operating mode; a refused or
 * absent entry returns -1. Vendor commands go as 12-byte OID writes, and a region code becomes a
 * channel list through a table of bit masks.
 */
#include <algorithm>
#include <array>

#include "adapter/adapter_access.h"
#include "platform/little_endian.h"
#include "store/hex_text.h"

namespace wlan {
namespace {

using IntSetter = int32_t(WLAN_CDECL*)(AdapterHandle*, int32_t);

// The adapter is asked first, so a refused or absent setter leaves the live record as it was.
int ApplyInt(AdapterAccess& a, IntSetter call, IntegerValue stored_as, int value) {
  if (!call || call(&a.handle, value) != 0) return -1;
  a.store.WriteLive(a.Mode(), stored_as, value);
  return 0;
}

// Each command opens the adapter first; the buffer holds, little-endian, its own length, the
// command and the value.
int SendVendorCommand(AdapterAccess& a, uint32_t command, uint32_t value) {
  if (!a.lib.KvOpenAdapter || a.lib.KvOpenAdapter(&a.handle) == 0 || !a.lib.WriteOid) return -1;
  std::array<uint8_t, 12> buffer{};
  PutLe32(&buffer[0], 12);
  PutLe32(&buffer[4], command);
  PutLe32(&buffer[8], value);
  return a.lib.WriteOid(&a.handle, WLAN_OID_VENDOR_COMMAND, buffer.data(), 12) == 0 ? 0 : -1;
}

struct Region {
  int code;
  uint16_t mask;  // bit k allows channel k + 1
};

// Each code's mask gives its channel list: a mask of 0x0005 would give channels 1 and 3.
constexpr Region kRegions[] = {{0x00, 0x0000}, {0x10, 0x07FF}, {0x20, 0x07FF}, {0x30, 0x1FFF},
                               {0x31, 0x0600}, {0x32, 0x1E00}, {0x40, 0x3FFF}, {0x50, 0x01FC}};

}  // namespace

int ApplyHideSSID(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWLAP_HideSSIDState, stored::kHideSSID, v);
}
int ApplyChannel(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWL_Channel, stored::kChannel, v);
}
int ApplyNetworkType(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWL_NetworkType, stored::kNetworkType, v);
}
int ApplyWEPStatus(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWL_WEPStatus, stored::kWEPStatus, v);
}
int ApplyAuthenticationMode(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWL_AuthenticationMode, stored::kAuthenticationMode, v);
}
int ApplyPowerSaveMode(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWL_PSMode, stored::kPowerSaveMode, v);
}
int ApplyFragmentationThreshold(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWL_FragmentationThreshold, stored::kFragmentationThreshold, v);
}
int ApplyRTSThreshold(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWL_RTS_CTS_Threshold, stored::kRTSThreshold, v);
}
int ApplyPreambleMode(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWL_PreambleMode, stored::kPreambleMode, v);
}
int ApplyTxPowerLevel(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWLAP_TxPowerLevel, stored::kTxPowerLevel, v);
}
int ApplyMACFilterMode(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWLAP_FilterMode, stored::kMACFilterMode, v);
}
int ApplyMultiDomainCapability(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWL_MultiDomainCapability, stored::kMultiDomainCapability, v);
}
int ApplyWMMQosMode(AdapterAccess& a, int v) {
  return ApplyInt(a, a.lib.SetWL_KVWMMQosMode, stored::kWMMQosMode, v);
}

int ApplyOperationRegion(AdapterAccess& a, int value) {
  if (!a.lib.SetWL_OperationRegionCode || a.lib.SetWL_OperationRegionCode(&a.handle, value) != 0) return -1;
  // Written to the live records of both modes, not only the current one.
  a.store.WriteLive(kStationMode, stored::kOperationRegion, value);
  a.store.WriteLive(kAccessPointMode, stored::kOperationRegion, value);
  return 0;
}

// Recorded only: no adapter call is made, and the result is always 0.
int RecordKeyFormat(AdapterAccess& a, int value) {
  a.store.WriteLive(a.Mode(), stored::kRadioHexString, value);
  return 0;
}

int ApplySSID(AdapterAccess& a, std::span<const uint8_t> ssid) {
  // Cut to kMaxSSIDLength before sending; only the bytes before the first zero are recorded, so
  // sending a, b, 0, c records ab.
  ssid = ssid.first(std::min(ssid.size(), kMaxSSIDLength));
  if (!a.lib.SetWL_SSID || a.lib.SetWL_SSID(&a.handle, ssid.data(), static_cast<int32_t>(ssid.size())) != 0)
    return -1;
  auto end = std::find(ssid.begin(), ssid.end(), uint8_t{0});
  a.store.WriteLive(a.Mode(), stored::kSSID, std::string(ssid.begin(), end));
  return 0;
}

int ApplyDesiredRate(AdapterAccess& a, std::span<const uint8_t, kRateSetBytes> rates) {
  if (!a.lib.SetWL_DesiredRate || a.lib.SetWL_DesiredRate(&a.handle, rates.data()) != 0) return -1;
  a.store.WriteLive(a.Mode(), stored::kDesiredRate, BytesToHexText(rates, true));
  return 0;
}

// Class 1 gives 13 bytes, 2 gives 29, any other value 5.
size_t KeyBytesOfClass(int length_class) {
  switch (length_class) {
    case 1:
      return 13;
    case 2:
      return 29;
    default:
      return 5;
  }
}

int ApplyWEPKey(AdapterAccess& a, int index, int length_class, bool is_default,
                std::span<const uint8_t> key) {
  // Any index outside 0 to 3 returns -1 with nothing sent or recorded.
  if (index < 0 || index > 3) return -1;
  const size_t size = KeyBytesOfClass(length_class);
  std::array<uint8_t, kMaxKeyBytes> bytes{};
  // Cut or zero-padded to the class's size: a 3-byte key of class 0 becomes 5 bytes, the last 2
  // zero.
  std::copy_n(key.begin(), std::min(key.size(), size), bytes.begin());
  // Only a default key goes to the adapter; any other is recorded without a call and cannot be
  // refused.
  if (is_default &&
      (!a.lib.SetWL_WriteKey || a.lib.SetWL_WriteKey(&a.handle, index, length_class, 1, bytes.data()) != 0))
    return -1;
  // Key bits plus 24: 5 bytes give 64, 13 give 128, 29 give 256; the value name depends on this
  // and the index.
  const int bits = static_cast<int>(8 * size + 24);
  const int mode = a.Mode();
  a.store.WriteLiveNamed(mode, WEPKeyValueName(bits, index),
                         BytesToHexText(std::span<const uint8_t>(bytes.data(), size), true));
  // A default key also becomes the record's current key length and key index.
  if (is_default) {
    a.store.WriteLive(mode, stored::kWEPKeyLength, bits);
    a.store.WriteLive(mode, stored::kWEPDefaultKeyId, index);
  }
  return 0;
}

int ApplyMACFilterList(AdapterAccess& a,
                       std::span<const uint8_t, kMacFilterEntries * kMacFilterEntryBytes> list) {
  if (!a.lib.SetWLAP_FilterList ||
      a.lib.SetWLAP_FilterList(&a.handle, list.data(), static_cast<int32_t>(list.size())) != 0)
    return -1;
  for (size_t i = 0; i < kMacFilterEntries; ++i) {
    // Each entry's address is the 6 bytes after its first byte; every entry is recorded, whatever
    // it holds.
    auto address = list.subspan(i * kMacFilterEntryBytes + 1, 6);
    a.store.WriteLiveNamed(a.Mode(), NumberedValueName(ValueId::kMACFilterAddr, i),
                           BytesToHexText(address, true));
  }
  return 0;
}

// The list is sent to the adapter but not recorded.
int ApplySupportChannels(AdapterAccess& a, std::span<const uint8_t> channels) {
  if (!a.lib.SetWL_SupportChannel ||
      a.lib.SetWL_SupportChannel(&a.handle, channels.data(), static_cast<int32_t>(channels.size())) != 0)
    return -1;
  return 0;
}

int SendTxPowerCommand(AdapterAccess& a, int level) {
  return SendVendorCommand(a, 0x74, static_cast<uint32_t>(level));
}

int SendVendorCommand80(AdapterAccess& a) {
  return SendVendorCommand(a, 0x80, 1);
}

int ApplyTxPowerCommand(AdapterAccess& a, int level) {
  if (SendTxPowerCommand(a, level) != 0) return -1;
  // The level is recorded only after the command is accepted.
  a.store.WriteLive(a.Mode(), stored::kTxPowerLevel, level);
  return 0;
}

std::optional<std::vector<uint8_t>> RegionChannels(int region_code) {
  for (const Region& region : kRegions) {
    if (region.code != region_code) continue;
    std::vector<uint8_t> channels;
    // Bits 0 to 15 are read; a zero mask gives an empty list, and an unknown code gives nullopt.
    for (int k = 0; k < 16; ++k) {
      if (region.mask & (1u << k)) channels.push_back(static_cast<uint8_t>(k + 1));
    }
    return channels;
  }
  return std::nullopt;
}

int ApplyRegionChannels(AdapterAccess& a, int region_code) {
  // The adapter must open and the code be known before anything is sent; then it returns 0,
  // whatever the two setters answer.
  if (!a.lib.KvOpenAdapter || a.lib.KvOpenAdapter(&a.handle) == 0) return -1;
  auto channels = RegionChannels(region_code);
  if (!channels) return -1;
  ApplyOperationRegion(a, region_code);
  ApplySupportChannels(a, *channels);
  return 0;
}

}  // namespace wlan
