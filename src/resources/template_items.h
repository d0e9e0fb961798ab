// Building blocks of the program's dialog templates.
#pragma once

#include <string>
#include <utility>

#include "framework/resources.h"
#include "resources/dialog_label.h"

namespace wlan::templates {

// Every page of the main sheet has the same size; a page fills in its controls as it is built.
inline constexpr Rect kPageRect{0, 0, 280, 190};
// A static frame that marks where a page draws something of its own.
inline constexpr uint32_t kSsEtchedFrame = 0x0012;
inline constexpr int kStatic = -1;

inline DialogTemplate Page(int id, std::string caption) {
  DialogTemplate page;
  page.id = id;
  page.caption = std::move(caption);
  page.rect = kPageRect;
  return page;
}

inline DialogItem Item(WindowKind kind, int id, std::string text, Rect rect, uint32_t style = 0) {
  DialogItem item;
  item.kind = kind;
  item.id = id;
  item.text = std::move(text);
  item.rect = rect;
  item.style = style;
  return item;
}

inline DialogItem Label(int id, std::string text, int x, int y, int width) {
  return Item(WindowKind::kLabel, id, std::move(text), XYWH(x, y, width, 10));
}

// A label of a page's language table, with the table's English text.
inline DialogItem Label(std::span<const DialogLabel> labels, int id, int x, int y, int width) {
  return Label(id, std::string(LabelDefault(labels, id)), x, y, width);
}

inline DialogItem ReadOnlyBox(int id, int x, int y, int width) {
  return Item(WindowKind::kEdit, id, "", XYWH(x, y, width, 12), kEsReadOnly | kEsAutoHScroll);
}

}  // namespace wlan::templates
