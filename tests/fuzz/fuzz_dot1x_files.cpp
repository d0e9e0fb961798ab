// What the 802.1X stand-in reads as text: the adapter stand-in's certificate stores and the exported files in
// the program's folder, which a user may have edited. Any bytes must parse within their bounds, every row
// must be closed within its half, and a file written from what was read must read back the same.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "dot1x/certificates.h"

namespace {

using namespace wlan::dot1x;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  for (const Certificate& certificate : ParseStoreText(text)) {
    Check(!certificate.subject.empty() && !certificate.issuer.empty());
    std::array<uint8_t, kRowSize + 8> row;
    row.fill(0xEE);
    WriteRow(std::span(row).first(kRowSize), certificate);
    for (size_t i = kRowSize; i < row.size(); ++i) Check(row[i] == 0xEE);
    Check(row[kIssuerOffset - 1] == 0 && row[kRowSize - 1] == 0);
    Pieces subject = ReadPieces(std::span(row).first(kIssuerOffset));
    Check(!subject.empty() && subject.size() <= certificate.subject.size());
  }

  if (std::optional<ExportedFile> file = ParseExportedFile(text)) {
    Check(!file->subject.empty());
    std::optional<ExportedFile> again = ParseExportedFile(FormatExportedFile(*file));
    Check(again && again->kind == file->kind && again->subject == file->subject &&
          again->issuer == file->issuer);
  }

  Pieces pieces = ReadPieces(std::span(data, size));
  size_t total = 0;
  for (const std::string& piece : pieces) total += piece.size() + 1;
  // The last piece may run to the end without its zero.
  Check(total <= size + 1);
  return 0;
}
