/*
 * Chooses the window kind from the style's type bits: icon and bitmap styles make a picture, all
 * others a label. The picture's icon index is shown in the state dump.
 */
#include "framework/controls.h"

#include <string>
#include <string_view>

namespace wlan {

bool CStatic::Create(std::string_view text, uint32_t style, const Rect& rect, CWnd* parent, int id) {
  uint32_t type = style & kSsTypeMask;
  WindowKind kind = (type == kSsIcon || type == kSsBitmap) ? WindowKind::kPicture : WindowKind::kLabel;
  return CreateWindowCore(kind, text, style, rect, parent, id);
}

void CStatic::SetIcon(int icon) {
  picture_ = icon;
  Changed(Change::kImages);
}

void CStatic::DescribeState(std::string& line) const {
  if (Kind() == WindowKind::kPicture) line += " picture=" + std::to_string(picture_);
}

}  // namespace wlan
