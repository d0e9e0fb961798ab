/*
 * Serializes a TemplateDialog into the little-endian byte layout of an extended dialog template: a
 * header with styles, item count, size, title and font, then one DWORD-aligned record per item.
 * Writer only appends bytes and Take hands the buffer over. Widen converts text in the active code
 * page to UTF-16 for the template's strings.
 */
#include "framework/win32/dialog_template.h"

#include <algorithm>

namespace wlan::win32 {
namespace {

class Writer {
 public:
  void Word(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
  }
  void Dword(uint32_t value) {
    Word(static_cast<uint16_t>(value & 0xFFFF));
    Word(static_cast<uint16_t>(value >> 16));
  }
  void Short(LONG value) {
    // Values outside the 16-bit range are clamped first; 40000 becomes 32767.
    Word(static_cast<uint16_t>(static_cast<int16_t>(std::clamp<LONG>(value, INT16_MIN, INT16_MAX))));
  }
  void String(const std::wstring& text) {
    for (wchar_t c : text) Word(static_cast<uint16_t>(c));
    Word(0);
  }
  void Byte(uint8_t value) { bytes_.push_back(value); }
  void AlignDword() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

void Rect(Writer& out, const RECT& rect) {
  out.Short(rect.left);
  out.Short(rect.top);
  // Width and height come from right minus left; an inverted rectangle gives 0, not a negative
  // size.
  out.Short(std::max<LONG>(0, rect.right - rect.left));
  out.Short(std::max<LONG>(0, rect.bottom - rect.top));
}

}  // namespace

std::vector<uint8_t> BuildDialogTemplate(const TemplateDialog& dialog) {
  Writer out;
  out.Word(1);       // version
  out.Word(0xFFFF);  // the extended layout
  out.Dword(0);      // help id
  out.Dword(dialog.ex_style);
  out.Dword(dialog.style | DS_SETFONT);
  // The count field has 16 bits, so items past 0xFFFF are left out of the template.
  size_t count = std::min<size_t>(dialog.items.size(), 0xFFFF);
  out.Word(static_cast<uint16_t>(count));
  Rect(out, dialog.rect);
  out.Word(0);  // no menu
  out.Word(0);  // the dialog class
  out.String(dialog.title);
  out.Word(dialog.point_size);
  out.Word(FW_NORMAL);
  out.Byte(0);  // italic
  out.Byte(DEFAULT_CHARSET);
  out.String(dialog.font);
  for (size_t i = 0; i < count; ++i) {
    const TemplateItem& item = dialog.items[i];
    // Every item record has to start on a 4-byte boundary.
    out.AlignDword();
    out.Dword(0);  // help id
    out.Dword(item.ex_style);
    out.Dword(item.style);
    Rect(out, item.rect);
    out.Dword(item.id);
    out.String(item.class_name);
    out.String(item.text);
    out.Word(0);  // no creation data
  }
  return out.Take();
}

std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  // The length is capped so it fits the int that MultiByteToWideChar takes.
  int size = static_cast<int>(std::min<size_t>(text.size(), INT32_MAX / 2));
  // First call with no buffer measures the UTF-16 length; the second fills a string of exactly
  // that size.
  int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace wlan::win32
