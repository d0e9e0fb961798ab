/*
 * Implements an image list as an image size plus a vector of picture ids. ImageListRef::Of copies
 * a created list's bitmap id, count, size and pictures into a value, and gives an empty value for
 * null or uncreated lists.
 */
#include "framework/controls.h"

namespace wlan {

ImageListRef ImageListRef::Of(const CImageList* list) {
  if (!list || !list->IsCreated()) return {};
  return {list->BitmapId(), list->GetImageCount(), list->ImageWidth(), list->ImageHeight(), list->Pictures()};
}

bool CImageList::Create(int cx, int cy) {
  if (cx <= 0 || cy <= 0) return false;
  created_ = true;
  cx_ = cx;
  cy_ = cy;
  bitmap_id_ = 0;
  pictures_.clear();
  return true;
}

bool CImageList::CreateStrip(int bitmap_id, int cx, int strip_width, uint32_t) {
  if (cx <= 0 || strip_width < 0) return false;
  created_ = true;
  cx_ = cx;
  cy_ = cx;
  bitmap_id_ = bitmap_id;
  // A strip is cut into strip_width / cx square images, all using the strip's bitmap id; 64 wide
  // with cx 16 gives 4.
  pictures_.assign(static_cast<size_t>(strip_width / cx), bitmap_id);
  return true;
}

// Returns the new image's index, or -1 before Create.
int CImageList::Add(int picture_id) {
  if (!created_) return -1;
  pictures_.push_back(picture_id);
  return GetImageCount() - 1;
}

void CImageList::DeleteImageList() {
  created_ = false;
  pictures_.clear();
  bitmap_id_ = 0;
}

}  // namespace wlan
