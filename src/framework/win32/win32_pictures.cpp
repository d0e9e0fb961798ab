/*
 * Renders picture definitions (rows of key characters with a palette, a space meaning transparent)
 * into GDI icons, bitmaps and image lists. Sample maps each output pixel to a source cell, and
 * MakeSection supplies the 32-bit top-down pixel buffer that Icon and Bitmap fill. ImageList
 * builds from either one strip bitmap or a list of pictures. Every handle made is cached by its
 * parameters, owned by PictureCache and destroyed in its destructor, so callers use the handles
 * without deleting them.
 */
#include "framework/win32/win32_pictures.h"

#include <algorithm>
#include <optional>

namespace wlan::win32 {
namespace {

// Converts 0xRRGGBB to a COLORREF, which keeps red in its low byte.
COLORREF ToColorRef(uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The colour of the picture's pixel under (x, y) of a width x height rendering; nullopt where transparent.
std::optional<uint32_t> Sample(const PictureDefinition& picture, int x, int y, int width, int height) {
  // Uses nearest-cell scaling. Example: a 16-wide picture drawn 32 wide reads source column 2 for
  // x = 5. A row shorter than the picture is transparent past its end.
  int px = x * picture.width / width;
  int py = y * picture.height / height;
  if (py < 0 || static_cast<size_t>(py) >= picture.rows.size()) return std::nullopt;
  std::string_view row = picture.rows[static_cast<size_t>(py)];
  if (px < 0 || static_cast<size_t>(px) >= row.size() || row[static_cast<size_t>(px)] == ' ')
    return std::nullopt;
  for (const PaletteEntry& entry : picture.palette) {
    if (entry.key == row[static_cast<size_t>(px)]) return entry.rgb;
  }
  return std::nullopt;  // a key without a colour shows as transparent
}

// A top-down 32-bit section and its pixels (0xAARRGGBB).
HBITMAP MakeSection(int width, int height, uint32_t** pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the section top-down, so pixels[y * width + x] has row 0 at the top.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  *pixels = static_cast<uint32_t*>(bits);
  return bitmap;
}

}  // namespace

PictureCache::~PictureCache() {
  for (auto& [key, list] : lists_) ImageList_Destroy(list);
  for (auto& [key, icon] : icons_) DestroyIcon(icon);
  for (auto& [key, bitmap] : bitmaps_) DeleteObject(bitmap);
}

bool PictureCache::IsIcon(int id) const {
  const PictureDefinition* picture = Find(id);
  return picture && picture->icon;
}

// Results are cached per id and size; a size of zero or less renders at the picture's own
// dimensions. Opaque pixels get alpha 0xFF and transparent ones are left fully zero.
HICON PictureCache::Icon(int id, int size) {
  const PictureDefinition* picture = Find(id);
  if (!picture || picture->width <= 0 || picture->height <= 0) return nullptr;
  auto key = std::make_pair(id, size);
  if (auto it = icons_.find(key); it != icons_.end()) return it->second;
  int width = size > 0 ? size : picture->width;
  int height = size > 0 ? size : picture->height;
  uint32_t* pixels = nullptr;
  HBITMAP colour = MakeSection(width, height, &pixels);
  if (!colour || !pixels) {
    if (colour) DeleteObject(colour);
    return nullptr;
  }
  // The mask: one bit per pixel, rows padded to 16 bits; set where the picture is transparent.
  int stride = ((width + 15) / 16) * 2;
  // Example: width 20 gives a stride of (35/16)*2 = 4 bytes per row, of which the first 20 bits
  // are used.
  std::vector<uint8_t> mask(static_cast<size_t>(stride * height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::optional<uint32_t> rgb = Sample(*picture, x, y, width, height);
      pixels[y * width + x] = rgb ? (0xFF000000u | *rgb) : 0;
      // The leftmost pixel is the high bit of each byte. Example: x = 9 sets 0x40 in byte 1 of the
      // row.
      if (!rgb) mask[static_cast<size_t>(y * stride + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  HBITMAP mask_bitmap = CreateBitmap(width, height, 1, 1, mask.data());
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask_bitmap;
  info.hbmColor = colour;
  HICON icon = mask_bitmap ? CreateIconIndirect(&info) : nullptr;
  // CreateIconIndirect copies both bitmaps, so the colour and mask bitmaps are deleted here.
  DeleteObject(colour);
  if (mask_bitmap) DeleteObject(mask_bitmap);
  if (icon) icons_[key] = icon;
  return icon;
}

// The cache key includes the transparent colour and the size, so one picture over different
// backgrounds becomes separate bitmaps. Transparent pixels take that colour.
HBITMAP PictureCache::Bitmap(int id, COLORREF transparent, int width, int height) {
  const PictureDefinition* picture = Find(id);
  if (!picture || picture->width <= 0 || picture->height <= 0) return nullptr;
  if (width <= 0) width = picture->width;
  if (height <= 0) height = picture->height;
  auto key = std::make_tuple(id, transparent, width, height);
  if (auto it = bitmaps_.find(key); it != bitmaps_.end()) return it->second;
  uint32_t* pixels = nullptr;
  HBITMAP bitmap = MakeSection(width, height, &pixels);
  if (!bitmap || !pixels) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  uint32_t background = (GetRValue(transparent) << 16) | (GetGValue(transparent) << 8) |
                        static_cast<uint32_t>(GetBValue(transparent));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      pixels[y * width + x] = Sample(*picture, x, y, width, height).value_or(background);
  }
  bitmaps_[key] = bitmap;
  return bitmap;
}

// Cached by strip id, sizes and picture list; a count of zero or less yields null. The width
// defaults to 16 and the height to the width. A strip is as tall as its bitmap and is rendered
// count images wide, e.g. 4 images at 16 pixels give 64.
HIMAGELIST PictureCache::ImageList(const ImageListRef& ref) {
  if (ref.count <= 0) return nullptr;
  auto key = std::make_tuple(ref.bitmap_id, ref.cx, ref.cy, ref.pictures);
  if (auto it = lists_.find(key); it != lists_.end()) return it->second;
  int cx = ref.cx > 0 ? ref.cx : 16;
  int cy = ref.cy > 0 ? ref.cy : cx;
  if (ref.bitmap_id != 0) {
    // A strip: as tall as its bitmap.
    if (const PictureDefinition* strip = Find(ref.bitmap_id)) cy = strip->height;
  }
  HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, std::max(ref.count, 1), 4);
  if (!list) return nullptr;
  if (ref.bitmap_id != 0) {
    const PictureDefinition* strip = Find(ref.bitmap_id);
    if (strip) {
      COLORREF mask = ToColorRef(strip->background);
      // ImageList_AddMasked splits the strip into images of cx and makes pixels of the strip's
      // background colour transparent.
      ImageList_AddMasked(list, Bitmap(ref.bitmap_id, mask, cx * ref.count, cy), mask);
    }
  } else {
    for (int picture : ref.pictures) {
      const PictureDefinition* definition = Find(picture);
      if (!definition) {
        // A blank image keeps the indexes of the images after it.
        uint32_t* pixels = nullptr;
        // An unknown picture id gets an all-zero image, so the images after it keep their indexes.
        if (HBITMAP blank = MakeSection(cx, cy, &pixels)) {
          ImageList_Add(list, blank, nullptr);
          DeleteObject(blank);
        }
        continue;
      }
      if (definition->icon) {
        // Icons are added rendered at width cx.
        ImageList_AddIcon(list, Icon(picture, cx));
      } else {
        COLORREF mask = ToColorRef(definition->background);
        ImageList_AddMasked(list, Bitmap(picture, mask, cx, cy), mask);
      }
    }
  }
  lists_[key] = list;
  return list;
}

}  // namespace wlan::win32
