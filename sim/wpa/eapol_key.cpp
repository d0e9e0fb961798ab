/*
 * Parses, builds, signs and verifies EAPOL-Key frames and the key data they carry.
 * ParseEapolHeader bounds every frame, and the other functions work on the header plus body it
 * measures, so link-layer padding is never read as data. ParseEapolKey reads the whole descriptor
 * through a sticky-error reader and checks once, then accepts only RSN or WPA descriptors of key
 * versions 1 and 2. SignEapolKey and VerifyEapolKeyMic compute the MIC over the serialized frame
 * with its MIC field zeroed. ParseKeyData walks elements and 00-0F-AC encapsulations up to the
 * padding, and GtkKdeBytes, PmkidKdeBytes and PadKeyData build the plaintext that the handshake
 * encrypts.
 */
#include "wpa/eapol_key.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace wlan::wpa {
namespace {

constexpr uint8_t kVendorElementId = 0xDD;
constexpr uint8_t kRsnElementIdInKeyData = 0x30;
constexpr std::array<uint8_t, 3> kRsnOui = {0x00, 0x0F, 0xAC};
constexpr std::array<uint8_t, 4> kWpaIeHead = {0x00, 0x50, 0xF2, 0x01};
// Upper bound on the key bytes of a GTK encapsulation: ParseKeyData rejects longer ones and
// GtkKdeBytes cuts the key down to it.
constexpr size_t kMaxGtkLength = 32;

// An empty head matches any input.
bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> head) {
  return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

// The header and body of an EAPOL frame, without link-layer padding; empty when malformed.
std::span<const uint8_t> FrameWithoutPadding(std::span<const uint8_t> bytes) {
  EapolHeader header;
  // Only a frame whose body_length fits the buffer gets past here, so first() below stays in
  // range.
  if (ParseEapolHeader(bytes, header) != ParseStatus::kOk) return {};
  // Example: a 99-byte body received in a 120-byte buffer yields 103 bytes, dropping the 17 bytes
  // of padding.
  return bytes.first(kEapolHeaderLength + header.body_length);
}

}  // namespace

ParseStatus ParseEapolHeader(std::span<const uint8_t> bytes, EapolHeader& out) {
  ByteReader r(bytes);
  EapolHeader header;
  header.protocol_version = r.U8();
  header.packet_type = r.U8();
  header.body_length = r.U16Be();
  // A frame shorter than 4 bytes leaves the reader failed; a body_length past the remaining bytes
  // is malformed, while extra bytes after the body are allowed.
  if (!r.ok() || header.body_length > r.remaining()) return ParseStatus::kMalformed;
  out = header;
  return ParseStatus::kOk;
}

ParseStatus ParseEapolKey(std::span<const uint8_t> bytes, EapolKeyFrame& out) {
  EapolHeader header;
  if (ParseEapolHeader(bytes, header) != ParseStatus::kOk) return ParseStatus::kMalformed;
  if (header.packet_type != kEapolPacketKey) return ParseStatus::kUnsupported;
  // The 95 fixed descriptor bytes must all lie inside the declared body, not in the padding.
  if (header.body_length < kKeyDescriptorLength) return ParseStatus::kMalformed;

  // The reader is limited to the declared body, so a key data length that would reach into padding
  // fails the reader.
  ByteReader r(bytes.subspan(kEapolHeaderLength, header.body_length));
  EapolKeyFrame frame;
  frame.protocol_version = header.protocol_version;
  const uint8_t descriptor = r.U8();
  frame.key_info = r.U16Be();
  frame.key_length = r.U16Be();
  frame.replay_counter = r.U64Be();
  r.Copy(std::span(frame.nonce));
  r.Copy(std::span(frame.iv));
  r.Copy(std::span(frame.rsc));
  r.Copy(std::span(frame.reserved));
  r.Copy(std::span(frame.mic));
  const uint16_t data_length = r.U16Be();
  std::span<const uint8_t> data = r.Bytes(data_length);
  // A key data length running past the body has already failed the sticky reader, so this one
  // check covers every field read above.
  if (!r.ok()) return ParseStatus::kMalformed;

  // Descriptor and version are checked only after every field is read, so a truncated frame
  // reports malformed before unsupported.
  if (descriptor == static_cast<uint8_t>(DescriptorType::kRsn)) {
    frame.descriptor = DescriptorType::kRsn;
  } else if (descriptor == static_cast<uint8_t>(DescriptorType::kWpa)) {
    frame.descriptor = DescriptorType::kWpa;
  } else {
    return ParseStatus::kUnsupported;
  }
  if (frame.Version() != static_cast<uint8_t>(KeyVersion::kHmacMd5Rc4) &&
      frame.Version() != static_cast<uint8_t>(KeyVersion::kHmacSha1Aes)) {
    return ParseStatus::kUnsupported;
  }
  frame.key_data.assign(data.begin(), data.end());
  // out is assigned only here, so a caller's frame is untouched by any failed parse.
  out = std::move(frame);
  return ParseStatus::kOk;
}

std::vector<uint8_t> SerializeEapolKey(const EapolKeyFrame& frame) {
  // Key data never exceeds what the 16-bit length fields can carry: the callers build it from a few keys.
  const size_t data_length = std::min<size_t>(frame.key_data.size(), 0xFFFF - kKeyDescriptorLength);
  std::vector<uint8_t> out;
  // Reserves exactly the frame size: 4 header bytes, 95 descriptor bytes and the key data.
  out.reserve(kEapolHeaderLength + kKeyDescriptorLength + data_length);
  ByteWriter w(out);
  w.U8(frame.protocol_version);
  w.U8(kEapolPacketKey);
  // The body length counts the descriptor and the key data; 22 bytes of key data give 117.
  w.U16(static_cast<uint16_t>(kKeyDescriptorLength + data_length));
  w.U8(static_cast<uint8_t>(frame.descriptor));
  w.U16(frame.key_info);
  w.U16(frame.key_length);
  w.U64(frame.replay_counter);
  w.Bytes(frame.nonce);
  w.Bytes(frame.iv);
  w.Bytes(frame.rsc);
  w.Bytes(frame.reserved);
  // The MIC goes out as the frame holds it; SignEapolKey overwrites it afterwards.
  w.Bytes(frame.mic);
  w.U16(static_cast<uint16_t>(data_length));
  w.Bytes(std::span(frame.key_data).first(data_length));
  return out;
}

std::vector<uint8_t> BuildEapolStart(uint8_t protocol_version) {
  // EAPOL-Start has an empty body, so its body length is 0.
  return {protocol_version, kEapolPacketStart, 0, 0};
}

bool SignEapolKey(std::span<uint8_t> frame, KeyVersion version, std::span<const uint8_t> kck) {
  std::span<const uint8_t> body = FrameWithoutPadding(frame);
  if (body.size() < kEapolHeaderLength + kKeyDescriptorLength) return false;
  // The MIC is computed over the frame with its MIC field zeroed; the offset 81 is the 4 header
  // bytes plus type 1, info 2, length 2, replay 8, nonce 32, IV 16, RSC 8 and reserved 8.
  std::fill_n(frame.begin() + kEapolKeyMicOffset, kEapolKeyMicLength, 0);
  std::optional<Bytes16> mic = EapolKeyMic(version, kck, body);
  if (!mic) return false;
  // When the MIC cannot be computed the frame keeps a zeroed MIC field and false is returned.
  std::copy(mic->begin(), mic->end(), frame.begin() + kEapolKeyMicOffset);
  return true;
}

bool VerifyEapolKeyMic(std::span<const uint8_t> frame, KeyVersion version, std::span<const uint8_t> kck) {
  std::span<const uint8_t> body = FrameWithoutPadding(frame);
  if (body.size() < kEapolHeaderLength + kKeyDescriptorLength) return false;
  // The frame is read-only here, so the zeroed MIC field is made in a copy, while the received MIC
  // is still read from the original.
  std::vector<uint8_t> zeroed(body.begin(), body.end());
  std::fill_n(zeroed.begin() + kEapolKeyMicOffset, kEapolKeyMicLength, 0);
  std::optional<Bytes16> mic = EapolKeyMic(version, kck, zeroed);
  return mic && EqualInConstantTime(*mic, body.subspan(kEapolKeyMicOffset, kEapolKeyMicLength));
}

ParseStatus ParseKeyData(std::span<const uint8_t> data, KeyDataElements& out) {
  ByteReader r(data);
  KeyDataElements elements;
  while (r.remaining() > 0) {
    std::span<const uint8_t> rest = data.last(r.remaining());
    // 0xDD followed by a zero byte, or last in the data, ends the walk; that is the padding
    // PadKeyData writes, so a vendor element of length 0 also counts as padding.
    if (rest[0] == kVendorElementId && (rest.size() == 1 || rest[1] == 0)) break;
    const uint8_t id = r.U8();
    const uint8_t length = r.U8();
    std::span<const uint8_t> body = r.Bytes(length);
    if (!r.ok()) return ParseStatus::kMalformed;
    // Whole elements keep their id and length bytes, so they can be compared with the configured
    // elements as they stand.
    std::span<const uint8_t> whole = rest.first(2 + length);
    if (id == kRsnElementIdInKeyData) {
      if (!elements.rsn_ie.empty()) return ParseStatus::kMalformed;
      elements.rsn_ie.assign(whole.begin(), whole.end());
    } else if (id == kVendorElementId && StartsWith(body, kWpaIeHead)) {
      if (!elements.wpa_ie.empty()) return ParseStatus::kMalformed;
      elements.wpa_ie.assign(whole.begin(), whole.end());
    } else if (id == kVendorElementId && StartsWith(body, kRsnOui) && body.size() >= 4) {
      std::span<const uint8_t> content = body.subspan(4);
      if (body[3] == kKdeGtk) {
        // The content is a key id byte, a reserved byte, then the key, so its size lies between 3
        // and 34; a 16-byte GTK gives 18.
        if (elements.gtk || content.size() < 3 || content.size() > 2 + kMaxGtkLength) {
          return ParseStatus::kMalformed;
        }
        GtkKde gtk;
        // Bits 0-1 of the first byte hold the index and bit 2 the transmit flag; the reserved byte
        // is skipped.
        gtk.key_index = content[0] & 0x03;
        gtk.tx = (content[0] & 0x04) != 0;
        gtk.key.assign(content.begin() + 2, content.end());
        elements.gtk = std::move(gtk);
      } else if (body[3] == kKdePmkid) {
        if (elements.pmkid || content.size() != 16) return ParseStatus::kMalformed;
        Bytes16 pmkid{};
        std::copy(content.begin(), content.end(), pmkid.begin());
        elements.pmkid = pmkid;
      }
    }
  }
  out = std::move(elements);
  return ParseStatus::kOk;
}

std::vector<uint8_t> GtkKdeBytes(int key_index, bool tx, std::span<const uint8_t> gtk) {
  // A GTK longer than 32 bytes is cut to its first 32.
  const size_t length = std::min(gtk.size(), kMaxGtkLength);
  // Filled in place: GCC 12 at -O3 misreads inserts into a vector of two bytes as overflows.
  std::vector<uint8_t> out(8 + length);
  out[0] = kVendorElementId;
  // The length byte counts the OUI, the type, the two info bytes and the key: a 16-byte GTK gives
  // 22, 24 bytes in all.
  out[1] = static_cast<uint8_t>(6 + length);
  std::copy(kRsnOui.begin(), kRsnOui.end(), out.begin() + 2);
  out[5] = kKdeGtk;
  out[6] = static_cast<uint8_t>((key_index & 0x03) | (tx ? 0x04 : 0));
  out[7] = 0;
  std::copy_n(gtk.begin(), length, out.begin() + 8);
  return out;
}

std::vector<uint8_t> PmkidKdeBytes(const Bytes16& pmkid) {
  std::vector<uint8_t> out(6 + pmkid.size());
  out[0] = kVendorElementId;
  // 4 bytes of OUI and type plus the 16-byte PMKID give 20, 22 bytes in all.
  out[1] = static_cast<uint8_t>(4 + pmkid.size());
  std::copy(kRsnOui.begin(), kRsnOui.end(), out.begin() + 2);
  out[5] = kKdePmkid;
  std::copy(pmkid.begin(), pmkid.end(), out.begin() + 6);
  return out;
}

void PadKeyData(std::vector<uint8_t>& data) {
  // Data that is already at least 16 bytes and a multiple of 8 gets no 0xDD; 22 bytes become 24
  // (0xDD then one zero), 10 bytes become 16.
  if (data.size() >= 16 && data.size() % 8 == 0) return;
  data.push_back(kVendorElementId);
  while (data.size() < 16 || data.size() % 8 != 0) data.push_back(0);
}

}  // namespace wlan::wpa
