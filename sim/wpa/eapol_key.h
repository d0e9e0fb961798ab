// EAPOL frames (IEEE 802.1X) and the EAPOL-Key descriptor of WPA and RSN, all fields big-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "wpa/byte_io.h"
#include "wpa/wpa_crypto.h"

namespace wlan::wpa {

inline constexpr uint8_t kEapolPacketEap = 0;
inline constexpr uint8_t kEapolPacketStart = 1;
inline constexpr uint8_t kEapolPacketLogoff = 2;
inline constexpr uint8_t kEapolPacketKey = 3;

inline constexpr size_t kEapolHeaderLength = 4;
// The descriptor up to and including the key data length field.
inline constexpr size_t kKeyDescriptorLength = 95;
inline constexpr size_t kEapolKeyMicOffset = kEapolHeaderLength + 77;
inline constexpr size_t kEapolKeyMicLength = 16;

enum class DescriptorType : uint8_t { kRsn = 2, kWpa = 254 };

// Key information bits.
inline constexpr uint16_t kKeyInfoVersionMask = 0x0007;
inline constexpr uint16_t kKeyInfoPairwise = 0x0008;
inline constexpr uint16_t kKeyInfoIndexMask = 0x0030;  // WPA group messages only
inline constexpr int kKeyInfoIndexShift = 4;
inline constexpr uint16_t kKeyInfoInstall = 0x0040;
inline constexpr uint16_t kKeyInfoAck = 0x0080;
inline constexpr uint16_t kKeyInfoMic = 0x0100;
inline constexpr uint16_t kKeyInfoSecure = 0x0200;
inline constexpr uint16_t kKeyInfoError = 0x0400;
inline constexpr uint16_t kKeyInfoRequest = 0x0800;
inline constexpr uint16_t kKeyInfoEncryptedData = 0x1000;  // RSN only

struct EapolHeader {
  uint8_t protocol_version = 0;
  uint8_t packet_type = 0;
  uint16_t body_length = 0;
};

struct EapolKeyFrame {
  uint8_t protocol_version = 2;
  DescriptorType descriptor = DescriptorType::kRsn;
  uint16_t key_info = 0;
  uint16_t key_length = 0;
  uint64_t replay_counter = 0;
  Nonce nonce{};
  Bytes16 iv{};
  std::array<uint8_t, 8> rsc{};
  std::array<uint8_t, 8> reserved{};
  Bytes16 mic{};
  std::vector<uint8_t> key_data;

  bool Has(uint16_t bits) const { return (key_info & bits) == bits; }
  uint8_t Version() const { return static_cast<uint8_t>(key_info & kKeyInfoVersionMask); }
  int WpaKeyIndex() const { return (key_info & kKeyInfoIndexMask) >> kKeyInfoIndexShift; }

  friend bool operator==(const EapolKeyFrame&, const EapolKeyFrame&) = default;
};

// Malformed when shorter than the header or when the body length runs past the bytes. Bytes after the body
// are link-layer padding.
ParseStatus ParseEapolHeader(std::span<const uint8_t> bytes, EapolHeader& out);

// Malformed: the header is, the body is shorter than a descriptor, or the key data length runs past the body.
// Unsupported: another packet type, descriptor type or a key descriptor version other than 1 and 2. Key
// information bits this code does not know are kept as they came. out is written only on kOk.
ParseStatus ParseEapolKey(std::span<const uint8_t> bytes, EapolKeyFrame& out);

// Header and descriptor, MIC field as in the frame.
std::vector<uint8_t> SerializeEapolKey(const EapolKeyFrame& frame);
std::vector<uint8_t> BuildEapolStart(uint8_t protocol_version);

// Computes the MIC of a serialized EAPOL-Key frame and writes it into the frame.
bool SignEapolKey(std::span<uint8_t> frame, KeyVersion version, std::span<const uint8_t> kck);
// Checks the MIC of an EAPOL-Key frame as received (padding after the body is not covered).
bool VerifyEapolKeyMic(std::span<const uint8_t> frame, KeyVersion version, std::span<const uint8_t> kck);

// Key data: elements (RSN or WPA element) and key data encapsulations of the 00-0F-AC organisation.
inline constexpr uint8_t kKdeGtk = 1;
inline constexpr uint8_t kKdePmkid = 4;

struct GtkKde {
  int key_index = 0;
  bool tx = false;
  std::vector<uint8_t> key;

  friend bool operator==(const GtkKde&, const GtkKde&) = default;
};

struct KeyDataElements {
  std::vector<uint8_t> rsn_ie;  // whole element, empty when absent
  std::vector<uint8_t> wpa_ie;
  std::optional<GtkKde> gtk;
  std::optional<Bytes16> pmkid;
};

// Unknown elements and encapsulations are skipped; 0xDD followed by a zero byte or by nothing starts the
// padding. Malformed: an element that runs past the data, a GTK or PMKID encapsulation of the wrong size, or
// a second one of any kind kept here. out is written only on kOk.
ParseStatus ParseKeyData(std::span<const uint8_t> data, KeyDataElements& out);

std::vector<uint8_t> GtkKdeBytes(int key_index, bool tx, std::span<const uint8_t> gtk);
std::vector<uint8_t> PmkidKdeBytes(const Bytes16& pmkid);
// Pads key data for AES key wrap: 0xDD then zeros up to a multiple of 8 bytes, at least 16.
void PadKeyData(std::vector<uint8_t>& data);

}  // namespace wlan::wpa
