// In-memory extended dialog templates (the layout CreateDialogIndirectParam reads), built from our own
// description of a dialog and its controls.
#pragma once

#include "framework/win32/win32_api.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wlan::win32 {

struct TemplateItem {
  std::wstring class_name;
  std::wstring text;
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT rect{};  // dialog units
  DWORD id = 0;
};

struct TemplateDialog {
  std::wstring title;
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT rect{};  // dialog units
  std::wstring font = L"MS Shell Dlg";
  WORD point_size = 8;
  std::vector<TemplateItem> items;
};

// The template's bytes; DS_SETFONT is added. Sizes are clamped to what the 16-bit fields hold.
std::vector<uint8_t> BuildDialogTemplate(const TemplateDialog& dialog);

// Text in the program's code page to UTF-16.
std::wstring Widen(const std::string& text);

}  // namespace wlan::win32
