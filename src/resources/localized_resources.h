// The program's resources in the current language: dialog captions and control texts, menu texts, the
// strings that are interface texts, message boxes and texts set by code, each through the text catalog
// (ui_texts.h). A dialog or menu is localized the first time it is asked for and kept, as the system keeps a
// loaded resource; looked-up labels, which a page sets as it is shown, follow an edited language file.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "framework/resources.h"
#include "platform/text_lookup.h"

namespace wlan {

class LocalizedResources final : public ResourceSource {
 public:
  LocalizedResources(const ResourceSource& base, const TextLookup& language)
      : base_(base), language_(language) {}

  const DialogTemplate* FindDialog(int id) const override;
  const MenuTemplate* FindMenu(int id) const override;
  std::optional<std::string> FindString(int id) const override;
  std::string Localize(std::string_view text) const override;
  // Pictures have no language.
  const PictureDefinition* FindPicture(int id) const override { return base_.FindPicture(id); }

 private:
  const ResourceSource& base_;
  const TextLookup& language_;
  mutable std::mutex mutex_;
  mutable std::map<int, std::unique_ptr<DialogTemplate>> dialogs_;
  mutable std::map<int, std::unique_ptr<MenuTemplate>> menus_;
};

// The strings that are interface texts; the others are data the program compares or shows as they are (the
// authentication and cipher names, versions, addresses).
bool IsInterfaceString(int id);

}  // namespace wlan
