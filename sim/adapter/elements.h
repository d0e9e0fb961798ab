// What the simulated radio puts on the air and into the driver's answers: information elements of beacons and
// association requests, the scan result buffer and the association information.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "scenario.h"

namespace wlan::sim {

inline constexpr uint8_t kAkm8021x = 1;
inline constexpr uint8_t kAkmPsk = 2;

// A whole WPA (vendor element 221, OUI 00-50-F2 type 1) or RSN (element 48) element.
std::vector<uint8_t> SecurityElement(bool rsn, Cipher group, std::span<const Cipher> pairwise,
                                     std::span<const uint8_t> akms);
// The WPA or RSN element a network advertises; empty when it offers no such kind.
std::vector<uint8_t> AdvertisedElement(const NetworkSetup& net, bool rsn);

// Supported rates (element 1, the first eight) and extended rates (element 50, the rest).
std::vector<uint8_t> RateElements(std::span<const uint8_t> rates);

// The tagged elements of a beacon, in the order a driver reports them: SSID, rates, DS parameter set, IBSS
// parameter set, ERP, RSN, extended rates, WPA, then the scenario's extra elements as given.
std::vector<uint8_t> BeaconElements(const NetworkSetup& net);

// Capability information of a beacon.
uint16_t Capabilities(const NetworkSetup& net);

struct Sighting {
  const NetworkSetup* net = nullptr;
  int rssi_dbm = 0;
  uint64_t timestamp_us = 0;
};

inline constexpr size_t kScanEntryFixedSize = 116;
inline constexpr size_t kScanFixedElements = 12;

// Fills out in the layout of an NDIS BSSID list: a 32-bit count, then one entry per network, each padded to
// four bytes. Entries that do not fit are left out; the count says how many are there. Returns the count, or
// -1 when out cannot even hold the count.
int32_t WriteScanBuffer(std::span<uint8_t> out, std::span<const Sighting> sightings);

inline constexpr size_t kAssociationInfoFixedSize = 40;

struct AssociationExchange {
  uint16_t request_capabilities = 0;
  uint16_t response_capabilities = 0;
  uint16_t association_id = 0;
  std::vector<uint8_t> request_elements;
  std::vector<uint8_t> response_elements;
};

// The NDIS association information: fixed fields, request elements from offset 40, response elements after
// them. Empty when out is smaller than the whole.
bool WriteAssociationInformation(std::span<uint8_t> out, const AssociationExchange& exchange,
                                 size_t& written);
size_t AssociationInformationSize(const AssociationExchange& exchange);

}  // namespace wlan::sim
