#include "certificates.h"

#include <algorithm>
#include <cctype>

#include "platform/ascii_text.h"
#include "wpa/wpa_crypto.h"

namespace wlan::dot1x {
namespace {

constexpr std::string_view kCertificateBegin = "-----BEGIN SIMULATED CERTIFICATE-----";
constexpr std::string_view kCertificateEnd = "-----END SIMULATED CERTIFICATE-----";
constexpr std::string_view kKeyBegin = "-----BEGIN SIMULATED PRIVATE KEY-----";
constexpr std::string_view kKeyEnd = "-----END SIMULATED PRIVATE KEY-----";
// Longer values in a hand-edited file are cut: no subject of a row is longer.
constexpr size_t kMaxValueLength = 1024;

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool IsCutOf(std::string_view given, std::string_view full) {
  if (given.empty()) return false;
  return given == full || (given.size() >= kShortestCut && full.substr(0, given.size()) == given);
}

}  // namespace

// Blanks around the pieces of a hand-edited file are not part of the names.
Pieces TrimmedPieces(std::string_view text) {
  Pieces pieces;
  for (std::string& piece : SplitPieces(text)) {
    std::string_view trimmed = Trim(piece);
    if (!trimmed.empty()) pieces.emplace_back(trimmed);
  }
  return pieces;
}

std::string JoinPieces(const Pieces& pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += piece;
  return text;
}

Pieces SplitPieces(std::string_view text) {
  Pieces pieces;
  for (std::string_view part : Split(text, '|')) {
    // A zero byte would end the piece in a row.
    part = part.substr(0, part.find('\0'));
    if (!part.empty()) pieces.emplace_back(part);
  }
  return pieces;
}

std::string PiecesText(const Pieces& pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += (text.empty() ? "" : "|") + piece;
  return text;
}

std::vector<Certificate> ParseStoreText(std::string_view text) {
  std::vector<Certificate> certificates;
  for (std::string_view line : Split(text, '\n')) {
    if (certificates.size() == kMaxStoreCertificates) break;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> fields = Split(line, '\t');
    if (fields.size() < 4 || fields.size() > 5) continue;
    std::string store = Lower(fields[0]);
    if ((store != "my" && store != "root") || (fields[1] != "0" && fields[1] != "1")) continue;
    Certificate certificate;
    certificate.personal = store == "my";
    certificate.exportable = fields[1] == "1";
    certificate.subject = SplitPieces(fields[2]);
    certificate.issuer = SplitPieces(fields[3]);
    if (fields.size() == 5) certificate.alt_name = SplitPieces(fields[4]);
    if (certificate.subject.empty() || certificate.issuer.empty()) continue;
    certificates.push_back(std::move(certificate));
  }
  return certificates;
}

void WritePieces(std::span<uint8_t> out, const Pieces& pieces) {
  if (out.empty()) return;
  size_t at = 0;
  for (const std::string& whole : pieces) {
    std::string_view piece = std::string_view(whole).substr(0, whole.find('\0'));
    if (piece.empty()) continue;
    // One character, its zero and the closing empty piece at least.
    if (out.size() - at < 3) break;
    size_t n = std::min(piece.size(), out.size() - at - 2);
    std::copy_n(piece.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(at));
    at += n;
    out[at++] = 0;
    if (n < piece.size()) break;
  }
  out[at] = 0;
}

Pieces ReadPieces(std::span<const uint8_t> in) {
  Pieces pieces;
  size_t at = 0;
  while (at < in.size() && in[at] != 0) {
    auto end = std::find(in.begin() + static_cast<std::ptrdiff_t>(at), in.end(), uint8_t{0});
    size_t stop = static_cast<size_t>(end - in.begin());
    pieces.emplace_back(reinterpret_cast<const char*>(in.data() + at), stop - at);
    at = stop + 1;
  }
  return pieces;
}

void WriteRow(std::span<uint8_t> row, const Certificate& certificate) {
  std::fill(row.begin(), row.end(), uint8_t{0});
  WritePieces(row.first(std::min(row.size(), kIssuerOffset)), certificate.subject);
  if (row.size() > kIssuerOffset) WritePieces(row.subspan(kIssuerOffset), certificate.issuer);
}

bool NamesCertificate(const Certificate& certificate, std::string_view subject, std::string_view issuer) {
  return IsCutOf(subject, JoinPieces(certificate.subject)) && IsCutOf(issuer, JoinPieces(certificate.issuer));
}

std::string NarrowUtf16(const uint16_t* text, size_t max_units) {
  std::string out;
  if (!text) return out;
  for (size_t i = 0; i < max_units && text[i] != 0; ++i) {
    out += text[i] <= 0xFF ? static_cast<char>(text[i]) : '?';
  }
  return out;
}

std::string FormatExportedFile(const ExportedFile& file) {
  const bool key = file.kind == ExportKind::kPrivateKey;
  std::string text(key ? kKeyBegin : kCertificateBegin);
  text += "\nsubject: " + PiecesText(file.subject) + "\n";
  if (!file.issuer.empty()) text += "issuer: " + PiecesText(file.issuer) + "\n";
  if (key) text += "protection: " + file.protection + "\n";
  text += key ? kKeyEnd : kCertificateEnd;
  text += "\n";
  return text;
}

std::optional<ExportedFile> ParseExportedFile(std::string_view text) {
  text = text.substr(0, kMaxExportedFileBytes);
  ExportedFile file;
  bool begun = false;
  for (std::string_view line : Split(text, '\n')) {
    line = Trim(line);
    if (!begun) {
      if (line.empty()) continue;
      if (line != kCertificateBegin && line != kKeyBegin) return std::nullopt;
      file.kind = line == kKeyBegin ? ExportKind::kPrivateKey : ExportKind::kCertificate;
      begun = true;
      continue;
    }
    if (line == kCertificateEnd || line == kKeyEnd) break;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name = Lower(Trim(line.substr(0, colon)));
    std::string_view value = Trim(line.substr(colon + 1)).substr(0, kMaxValueLength);
    if (name == "subject") {
      file.subject = TrimmedPieces(value);
    } else if (name == "issuer") {
      file.issuer = TrimmedPieces(value);
    } else if (name == "protection") {
      file.protection = std::string(value);
    }
  }
  if (!begun || file.subject.empty()) return std::nullopt;
  return file;
}

std::string ProtectionOf(std::string_view password, const Pieces& subject) {
  // HMAC wants a key of at least one byte, and an empty password is a password too.
  std::string key = "export password:" + std::string(password);
  std::string joined = PiecesText(subject);
  auto check = wpa::Prf(std::span(reinterpret_cast<const uint8_t*>(key.data()), key.size()),
                        "Simulated private key protection",
                        std::span(reinterpret_cast<const uint8_t*>(joined.data()), joined.size()), 16);
  if (!check) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t byte : *check) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0xF];
  }
  return hex;
}

}  // namespace wlan::dot1x
