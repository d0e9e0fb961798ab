/*
 * Builds the station's EAP credential offer from the configuration record and the files it names,
 * and decodes the access point's verdict. OfferFromConfig copies the record's fixed-size fields as
 * text and picks the identity by method. It reads exported files through the caller's FileReader,
 * so file contents can come from somewhere other than disk. EapOffer::Text then renders the offer
 * as name=value lines. ReadSmallFile is the disk-backed reader, and ParseEapVerdict works only on
 * the byte payload it is given.
 */
#include "eap_offer.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "certificates.h"
#include "platform/ascii_text.h"
#include "platform/little_endian.h"

namespace wlan::dot1x {
namespace {

template <size_t N>
std::string Field(const char (&field)[N]) {
  // The record's char arrays need not end in a zero byte: strnlen stops at N, so a full 8-byte
  // field yields all 8 bytes and the read never runs past the field.
  return std::string(field, strnlen(field, N));
}

// A value must stay on its line of the offer.
std::string OneLine(std::string_view text) {
  // Cuts at the first CR or LF before trimming, so "PEAP\r\nidentity=x" becomes "PEAP".
  return std::string(Trim(text.substr(0, text.find_first_of("\r\n"))));
}

// An empty path, an unreadable file, unparsable text or a file of the other kind all give nullopt,
// so a private key named as the CA file is ignored.
std::optional<ExportedFile> ReadExported(const FileReader& read, const std::string& path, ExportKind kind) {
  if (path.empty()) return std::nullopt;
  std::optional<std::string> text = read(path);
  if (!text) return std::nullopt;
  std::optional<ExportedFile> file = ParseExportedFile(*text);
  if (!file || file->kind != kind) return std::nullopt;
  return file;
}

}  // namespace

std::string EapOffer::Text() const {
  std::string text = "method=" + OneLine(method) + "\nidentity=" + OneLine(identity) + "\n";
  // Empty optional fields are left out, while the method and identity lines are always written,
  // even when empty.
  if (!password.empty()) text += "password=" + OneLine(password) + "\n";
  if (!client_subject.empty()) text += "client-subject=" + OneLine(client_subject) + "\n";
  if (!ca_subject.empty()) text += "ca-subject=" + OneLine(ca_subject) + "\n";
  text += validate ? "validate=1\n" : "validate=0\n";
  return text;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char buffer[4096];
  // Reads 4096-byte chunks while under the cap. The last chunk can overshoot the cap by up to 4095
  // bytes, which the resize below cuts off.
  while (text.size() < kMaxExportedFileBytes && in.read(buffer, sizeof(buffer)).gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
  }
  if (text.size() > kMaxExportedFileBytes) text.resize(kMaxExportedFileBytes);
  return text;
}

EapOffer OfferFromConfig(const Dot1xConfig& config, const FileReader& read) {
  EapOffer offer;
  offer.method = OneLine(Field(config.method));
  // Case-insensitive, so "TLS" and "tls" both take the certificate path.
  const bool tls = Lower(offer.method) == "tls";
  std::string inner = Field(config.inner_identity);
  // TLS always sends the outer identity. Other methods prefer a non-empty inner identity, so PEAP
  // with inner "bob" sends "bob".
  offer.identity = !tls && !inner.empty() ? inner : Field(config.identity);
  // The byte holds a flag; a value the program never stored reads as 255 and asks for validation too.
  offer.validate = config.validate_server_cert != 0;
  // Set whatever the method. It takes the first element of the parsed subject.
  if (auto ca = ReadExported(read, Field(config.ca_file), ExportKind::kCertificate)) {
    offer.ca_subject = ca->subject.front();
  }
  if (tls) {
    auto certificate = ReadExported(read, Field(config.client_cert_file), ExportKind::kCertificate);
    auto key = ReadExported(read, Field(config.private_key_file), ExportKind::kPrivateKey);
    // Without its private key, opened with the record's password, the certificate is no use to TLS.
    if (certificate && key && key->subject == certificate->subject &&
        key->protection == ProtectionOf(Field(config.password), certificate->subject)) {
      offer.client_subject = certificate->subject.front();
    }
  } else {
    offer.password = Field(config.password);
  }
  return offer;
}

std::optional<EapVerdict> ParseEapVerdict(std::span<const uint8_t> payload) {
  // Layout: little-endian status at offset 0, key length at 4, key bytes from 8, then reason text
  // up to a zero byte or the payload's end.
  if (payload.size() < 8) return std::nullopt;
  uint32_t status = GetLe32(payload.data());
  uint32_t key_length = GetLe32(payload.data() + 4);
  // Subtracting 8 cannot underflow after the size check. A key length of 10 in a 12-byte payload
  // fails, because 10 > 4.
  if (status > 2 || key_length > payload.size() - 8) return std::nullopt;
  EapVerdict verdict;
  verdict.status = static_cast<EapStatus>(status);
  verdict.key_material.assign(payload.begin() + 8, payload.begin() + 8 + key_length);
  std::span<const uint8_t> rest = payload.subspan(8 + key_length);
  const char* reason = reinterpret_cast<const char*>(rest.data());
  // With no bytes after the key, the reason is empty.
  verdict.reason.assign(reason, strnlen(reason, rest.size()));
  return verdict;
}

}  // namespace wlan::dot1x
