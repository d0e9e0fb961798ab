// Icons, bitmaps and image lists made from the program's picture definitions, kept for the backend's life.
#pragma once

#include "framework/win32/win32_api.h"

#include <map>
#include <tuple>
#include <vector>

#include "framework/controls.h"
#include "framework/resources.h"

namespace wlan::win32 {

class PictureCache {
 public:
  PictureCache() = default;
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // Where the pictures come from: the resources of the windows the backend makes.
  void Use(const ResourceSource* source) { source_ = source; }

  // The picture as an icon of size x size pixels (0: its own size), scaled by sampling; nullptr if there is
  // no such picture.
  HICON Icon(int id, int size = 0);
  // The picture as a bitmap of width x height (0: its own size) whose transparent pixels get `transparent`.
  HBITMAP Bitmap(int id, COLORREF transparent, int width = 0, int height = 0);
  // The image list a control was given; nullptr for an empty one.
  HIMAGELIST ImageList(const ImageListRef& ref);
  // Whether the picture is an icon; false also for an unknown id.
  bool IsIcon(int id) const;
  size_t Count() const { return icons_.size() + bitmaps_.size() + lists_.size(); }

 private:
  const PictureDefinition* Find(int id) const { return source_ ? source_->FindPicture(id) : nullptr; }

  const ResourceSource* source_ = nullptr;
  std::map<std::pair<int, int>, HICON> icons_;
  std::map<std::tuple<int, COLORREF, int, int>, HBITMAP> bitmaps_;
  std::map<std::tuple<int, int, int, std::vector<int>>, HIMAGELIST> lists_;
};

}  // namespace wlan::win32
