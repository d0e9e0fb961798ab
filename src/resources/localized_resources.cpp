/*
 * Translates the base resources on demand. A dialog or menu is copied from the base source the
 * first time it is asked for, its texts run through LocalizeUiText, and the copy is kept in a map
 * under the mutex, so later calls return the same pointer. Strings are translated on every call,
 * and only for the ids IsInterfaceString lists.
 */
#include "resources/localized_resources.h"

#include <algorithm>

#include "resources/advanced_template.h"
#include "resources/encryption_template.h"
#include "resources/general_template.h"
#include "resources/resource_ids.h"
#include "resources/ui_texts.h"

namespace wlan {
namespace {

// A page caption names its place in the tree, levels joined by "::": each level is a text of its own.
std::string LocalizeCaption(const TextLookup& language, std::string_view caption) {
  // Example: "Configuration::General" becomes the translation of "Configuration", then "::", then
  // the translation of "General"; a caption with no "::" is translated whole.
  constexpr std::string_view kLevel = "::";
  std::string out;
  for (size_t start = 0;;) {
    size_t end = caption.find(kLevel, start);
    out += LocalizeUiText(language, caption.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return out;
    out += kLevel;
    start = end + kLevel.size();
  }
}

void LocalizeMenuItems(const TextLookup& language, std::vector<MenuTemplateItem>& items) {
  for (MenuTemplateItem& item : items) {
    item.text = LocalizeUiText(language, item.text);
    LocalizeMenuItems(language, item.children);
  }
}

}  // namespace

bool IsInterfaceString(int id) {
  constexpr int kInterfaceStrings[] = {kStrWirelessModes,
                                       res::kStrRadioHint,
                                       kStrPowerSavingModes,
                                       encryption_strings::kWpaCaption,
                                       encryption_strings::kDot1xCaption,
                                       encryption_strings::kWpa2Caption};
  return std::find(std::begin(kInterfaceStrings), std::end(kInterfaceStrings), id) !=
         std::end(kInterfaceStrings);
}

const DialogTemplate* LocalizedResources::FindDialog(int id) const {
  std::lock_guard lock(mutex_);
  // operator[] inserts an empty entry on a miss; if the base has no such dialog, the entry stays
  // empty and the next call asks the base again.
  std::unique_ptr<DialogTemplate>& kept = dialogs_[id];
  if (!kept) {
    const DialogTemplate* found = base_.FindDialog(id);
    if (!found) return nullptr;
    kept = std::make_unique<DialogTemplate>(*found);
    kept->caption = LocalizeCaption(language_, kept->caption);
    for (DialogItem& item : kept->items) item.text = LocalizeUiText(language_, item.text);
  }
  // The map never erases entries, so the pointer stays valid while this object lives.
  return kept.get();
}

const MenuTemplate* LocalizedResources::FindMenu(int id) const {
  std::lock_guard lock(mutex_);
  std::unique_ptr<MenuTemplate>& kept = menus_[id];
  if (!kept) {
    const MenuTemplate* found = base_.FindMenu(id);
    if (!found) return nullptr;
    kept = std::make_unique<MenuTemplate>(*found);
    LocalizeMenuItems(language_, kept->items);
  }
  return kept.get();
}

// No lock and no cache: the base string is fetched and translated again on each call.
std::optional<std::string> LocalizedResources::FindString(int id) const {
  std::optional<std::string> text = base_.FindString(id);
  if (text && IsInterfaceString(id)) return LocalizeUiText(language_, *text);
  return text;
}

std::string LocalizedResources::Localize(std::string_view text) const {
  return LocalizeUiText(language_, text);
}

}  // namespace wlan
