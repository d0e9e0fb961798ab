/*
 * Encodes what the simulated radio reports: tagged information elements for beacons and security,
 * beacon capability bits, and two NDIS byte layouts, the BSSID scan list and the association
 * information. Each element is an id byte, a length byte and a body, and multi-byte numbers are
 * written little-endian. BeaconElements builds on the rate, DS, ERP and security elements, and
 * WriteScanBuffer wraps its output for each sighting in fixed fields at set offsets.
 */
#include "elements.h"

#include <algorithm>
#include <cstring>

#include "platform/little_endian.h"

namespace wlan::sim {
namespace {

constexpr uint8_t kWpaOui[3] = {0x00, 0x50, 0xF2};
constexpr uint8_t kRsnOui[3] = {0x00, 0x0F, 0xAC};

// Low byte first.
void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutSuite(std::vector<uint8_t>& out, const uint8_t (&oui)[3], uint8_t type) {
  out.insert(out.end(), oui, oui + 3);
  out.push_back(type);
}

// The length takes one byte, so it can hold body sizes up to 255.
void PutElement(std::vector<uint8_t>& out, uint8_t id, std::span<const uint8_t> body) {
  out.push_back(id);
  out.push_back(static_cast<uint8_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}

// True when any rate, with its top bit masked off, is something other than 2, 4, 11 or 22. For
// example, 0x8C masks to 12 and counts, while 0x82 masks to 2 and does not. An empty list gives
// false.
bool HasOfdmRates(std::span<const uint8_t> rates) {
  return std::any_of(rates.begin(), rates.end(), [](uint8_t rate) {
    uint8_t value = rate & 0x7F;
    return value != 2 && value != 4 && value != 11 && value != 22;
  });
}

}  // namespace

std::vector<uint8_t> SecurityElement(bool rsn, Cipher group, std::span<const Cipher> pairwise,
                                     std::span<const uint8_t> akms) {
  const auto& oui = rsn ? kRsnOui : kWpaOui;
  std::vector<uint8_t> body;
  // Only the WPA vendor element starts with its OUI and type byte; the RSN body begins at the
  // version.
  if (!rsn) PutSuite(body, kWpaOui, 1);
  Put16(body, 1);  // version
  // The Cipher value itself serves as the suite type byte.
  PutSuite(body, oui, static_cast<uint8_t>(group));
  Put16(body, static_cast<uint16_t>(pairwise.size()));
  for (Cipher cipher : pairwise) PutSuite(body, oui, static_cast<uint8_t>(cipher));
  Put16(body, static_cast<uint16_t>(akms.size()));
  for (uint8_t akm : akms) PutSuite(body, oui, akm);
  // Only RSN ends with two capability bytes. With one pairwise cipher and one AKM, the RSN body is
  // 20 bytes and its element 22; the WPA body is 22 and its element 24.
  if (rsn) Put16(body, 0);  // capabilities
  std::vector<uint8_t> element;
  PutElement(element, rsn ? 48 : 221, body);
  return element;
}

std::vector<uint8_t> AdvertisedElement(const NetworkSetup& net, bool rsn) {
  std::vector<uint8_t> akms;
  // When a network offers both, the 802.1X AKM comes before PSK.
  if (net.Has(rsn ? Security::kWpa2 : Security::kWpa)) akms.push_back(kAkm8021x);
  if (net.Has(rsn ? Security::kWpa2Psk : Security::kWpaPsk)) akms.push_back(kAkmPsk);
  if (akms.empty()) return {};
  return SecurityElement(rsn, net.GroupCipher(), net.pairwise, akms);
}

std::vector<uint8_t> RateElements(std::span<const uint8_t> rates) {
  std::vector<uint8_t> out;
  size_t first = std::min<size_t>(rates.size(), 8);
  // Element 1 is written even for an empty rate list, with length zero; element 50 only when there
  // are rates past the eighth.
  PutElement(out, 1, rates.first(first));
  if (rates.size() > first) PutElement(out, 50, rates.subspan(first));
  return out;
}

uint16_t Capabilities(const NetworkSetup& net) {
  // Ad hoc networks set 0x0002 instead of 0x0001; the privacy bit follows net.Private().
  uint16_t capabilities = net.adhoc ? 0x0002 : 0x0001;
  if (net.Private()) capabilities |= 0x0010;
  capabilities |= 0x0020;                               // short preamble
  if (HasOfdmRates(net.rates)) capabilities |= 0x0400;  // short slot time
  return capabilities;
}

std::vector<uint8_t> BeaconElements(const NetworkSetup& net) {
  std::vector<uint8_t> out;
  PutElement(out, 0, net.ssid);
  std::span<const uint8_t> rates = net.rates;
  size_t first = std::min<size_t>(rates.size(), 8);
  PutElement(out, 1, rates.first(first));
  int channel = net.Channel();
  // The DS parameter set is written only for channels 1 to 14.
  if (channel > 0 && channel <= 14) {
    uint8_t ds = static_cast<uint8_t>(channel);
    PutElement(out, 3, std::span<const uint8_t>(&ds, 1));
  }
  if (net.adhoc) {
    const uint8_t atim[2] = {0, 0};
    PutElement(out, 6, atim);
  }
  if (HasOfdmRates(net.rates) && channel <= 14) {
    const uint8_t erp = 0;
    PutElement(out, 42, std::span<const uint8_t>(&erp, 1));
  }
  std::vector<uint8_t> rsn = AdvertisedElement(net, true);
  out.insert(out.end(), rsn.begin(), rsn.end());
  // Extended rates come after the RSN element and before WPA, in the order the declaration gives.
  if (rates.size() > first) PutElement(out, 50, rates.subspan(first));
  std::vector<uint8_t> wpa = AdvertisedElement(net, false);
  out.insert(out.end(), wpa.begin(), wpa.end());
  out.insert(out.end(), net.extra_elements.begin(), net.extra_elements.end());
  return out;
}

int32_t WriteScanBuffer(std::span<uint8_t> out, std::span<const Sighting> sightings) {
  // Even with no sightings, the 4-byte count must fit.
  if (out.size() < 4) return -1;
  size_t offset = 4;
  int32_t count = 0;
  for (const Sighting& sighting : sightings) {
    // Every sighting must point at a network.
    const NetworkSetup& net = *sighting.net;
    std::vector<uint8_t> elements = BeaconElements(net);
    size_t ie_length = kScanFixedElements + elements.size();
    // The entry is the fixed 116 bytes plus the 12 fixed IE bytes plus the elements, rounded up to
    // four. For example, 30 bytes of elements give 116+12+30 = 158, padded to 160.
    size_t length = (kScanEntryFixedSize + ie_length + 3) & ~size_t{3};
    // offset never passes out.size(), since each entry added so far fit, so the subtraction cannot
    // wrap. The first entry that does not fit ends the list, even if later ones would fit.
    if (length > out.size() - offset) break;
    uint8_t* entry = out.data() + offset;
    // Zeroing the whole entry leaves unwritten fields and padding at zero.
    std::memset(entry, 0, length);
    PutLe32(entry + 0, static_cast<uint32_t>(length));
    std::copy(net.bssid.begin(), net.bssid.end(), entry + 4);
    PutLe32(entry + 12, static_cast<uint32_t>(net.ssid.size()));
    std::copy(net.ssid.begin(), net.ssid.end(), entry + 16);
    PutLe32(entry + 48, net.Private() ? 1 : 0);
    PutLe32(entry + 52, static_cast<uint32_t>(sighting.rssi_dbm));
    // Network type in use: 1 DSSS, 2 OFDM at 5 GHz, 3 OFDM at 2.4 GHz.
    uint32_t type = net.frequency_khz >= 5000000 ? 2 : HasOfdmRates(net.rates) ? 3 : 1;
    PutLe32(entry + 56, type);
    PutLe32(entry + 60, 32);  // configuration length
    PutLe32(entry + 64, net.beacon_interval);
    PutLe32(entry + 68, 0);
    PutLe32(entry + 72, net.frequency_khz);
    PutLe32(entry + 76, 16);  // frequency-hopping configuration length; the rest stays zero
    PutLe32(entry + 92, net.adhoc ? 0 : 1);
    std::copy_n(net.rates.begin(), std::min<size_t>(net.rates.size(), kMaxRates), entry + 96);
    PutLe32(entry + 112, static_cast<uint32_t>(ie_length));
    uint8_t* ies = entry + kScanEntryFixedSize;
    // The first 12 IE bytes are the timestamp, low byte first, then the beacon interval and the
    // capability bits.
    for (int i = 0; i < 8; ++i) ies[i] = static_cast<uint8_t>(sighting.timestamp_us >> (8 * i));
    PutLe16(ies + 8, net.beacon_interval);
    PutLe16(ies + 10, Capabilities(net));
    std::copy(elements.begin(), elements.end(), ies + kScanFixedElements);
    offset += length;
    ++count;
  }
  // The count is written last, once it is known.
  PutLe32(out.data(), static_cast<uint32_t>(count));
  return count;
}

size_t AssociationInformationSize(const AssociationExchange& exchange) {
  return kAssociationInfoFixedSize + exchange.request_elements.size() + exchange.response_elements.size();
}

bool WriteAssociationInformation(std::span<uint8_t> out, const AssociationExchange& exchange,
                                 size_t& written) {
  size_t size = AssociationInformationSize(exchange);
  // A buffer that is too small returns false and leaves out and written untouched.
  if (out.size() < size) return false;
  uint8_t* info = out.data();
  std::memset(info, 0, kAssociationInfoFixedSize);
  size_t request_offset = kAssociationInfoFixedSize;
  // Response elements follow the request ones: 20 request bytes and 10 response bytes put them at
  // 40 and 60, and written becomes 70.
  size_t response_offset = request_offset + exchange.request_elements.size();
  PutLe32(info + 0, kAssociationInfoFixedSize);
  PutLe16(info + 4, 0x0003);  // capabilities and listen interval given; not a reassociation
  PutLe16(info + 6, exchange.request_capabilities);
  PutLe16(info + 8, 10);  // listen interval
  PutLe32(info + 16, static_cast<uint32_t>(exchange.request_elements.size()));
  PutLe32(info + 20, static_cast<uint32_t>(request_offset));
  PutLe16(info + 24, 0x0007);  // capabilities, status code and association id given
  PutLe16(info + 26, exchange.response_capabilities);
  PutLe16(info + 28, 0);  // status: success
  PutLe16(info + 30, exchange.association_id);
  PutLe32(info + 32, static_cast<uint32_t>(exchange.response_elements.size()));
  PutLe32(info + 36, static_cast<uint32_t>(response_offset));
  std::copy(exchange.request_elements.begin(), exchange.request_elements.end(), info + request_offset);
  std::copy(exchange.response_elements.begin(), exchange.response_elements.end(), info + response_offset);
  written = size;
  return true;
}

}  // namespace wlan::sim
