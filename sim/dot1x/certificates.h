// The simulated certificate stores as the adapter stand-in describes them, the rows the program lists, and
// the small text files the export calls leave in the program's folder. Pure functions over bytes and texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wlan::dot1x {

// A subject or issuer is a list of pieces; the program shows them joined without a separator.
using Pieces = std::vector<std::string>;

struct Certificate {
  bool personal = true;  // the "my" store, else the trusted roots
  bool exportable = true;
  Pieces subject;
  Pieces issuer;
  Pieces alt_name;

  friend bool operator==(const Certificate&, const Certificate&) = default;
};

inline constexpr size_t kMaxStoreCertificates = 250;

// One certificate a line: "my|root TAB 0|1 TAB subject TAB issuer TAB alt-name", pieces separated by '|'.
// Lines that do not have that shape are skipped; at most kMaxStoreCertificates are kept.
std::vector<Certificate> ParseStoreText(std::string_view text);

std::string JoinPieces(const Pieces& pieces);
// The pieces of a text in the store's and the files' spelling: split at '|', empty pieces dropped.
Pieces SplitPieces(std::string_view text);
std::string PiecesText(const Pieces& pieces);
// The same with blanks around each piece removed, as a person may write them.
Pieces TrimmedPieces(std::string_view text);

// Each piece zero-ended, the list closed by an empty piece. What does not fit is cut: a piece is shortened
// and nothing after it is written, so the closing piece always fits. Bytes after the list are left alone.
void WritePieces(std::span<uint8_t> out, const Pieces& pieces);
// Reads a list written that way, stopping at the end of in; a piece that runs to the end is kept as read.
Pieces ReadPieces(std::span<const uint8_t> in);

// A row of the program's certificate list: subject pieces from byte 0, issuer pieces from byte 512.
inline constexpr size_t kRowSize = 1024;
inline constexpr size_t kIssuerOffset = 512;
void WriteRow(std::span<uint8_t> row, const Certificate& certificate);

// The given subject and issuer name the certificate: equal to its joined texts, or a cut of them of at least
// kShortestCut characters (the program keeps 127 of each).
inline constexpr size_t kShortestCut = 127;
bool NamesCertificate(const Certificate& certificate, std::string_view subject, std::string_view issuer);

// A zero-ended UTF-16 text as the program widened it (one unit a character), at most max_units long; units
// above 0xFF become '?'.
std::string NarrowUtf16(const uint16_t* text, size_t max_units);

// The files the export calls write: a certificate (caroot.pem, Kavrin.pem) or a private key (Kavrin_key.pem)
// protected by the export password. Lines "name: value" between a begin and an end line.
enum class ExportKind { kCertificate, kPrivateKey };

struct ExportedFile {
  ExportKind kind = ExportKind::kCertificate;
  Pieces subject;
  Pieces issuer;
  std::string protection;  // private keys: the check value of the password that unlocks them
};

inline constexpr size_t kMaxExportedFileBytes = 16384;

std::string FormatExportedFile(const ExportedFile& file);
// Empty when the text is not such a file or lacks a subject; unknown lines are ignored.
std::optional<ExportedFile> ParseExportedFile(std::string_view text);

// Check value of a private key's password, tied to the certificate's subject; hex text.
std::string ProtectionOf(std::string_view password, const Pieces& subject);

}  // namespace wlan::dot1x
