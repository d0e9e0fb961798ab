// The profile-edit sheet: the General, Encryption and Advanced pages on one profile or on one scanned
// network, opened by New, Edit and Connect on the site survey page.
#pragma once

#include <string>

#include "app/app_context.h"
#include "framework/property_sheet.h"
#include "survey/scan_buffer.h"
#include "ui/pages/encryption_page.h"
#include "ui/pages/general_page.h"

namespace wlan {

inline constexpr char kProfileEditCaption[] = "Profile Edit ";

class CMyPropertySheet : public CPropertySheet, public ProfileSheetLinks {
 public:
  CMyPropertySheet(AppContext& context, std::string caption);

  void SetPages(const CGeneralPage* general, CEncryptionPage* encryption) {
    general_ = general;
    encryption_ = encryption;
  }
  std::optional<bool> GeneralShowsAdHoc() const override {
    return general_ ? general_->ShowsAdHoc() : std::nullopt;
  }
  bool PresharedKeyRefused() const override { return encryption_ && encryption_->PresharedKeyRefused(); }

 protected:
  bool OnCommand(WParam wparam, LParam lparam) override;
  LResult OnWndMsg(uint32_t message, WParam wparam, LParam lparam) override;

 private:
  AppContext& ctx_;
  const CGeneralPage* general_ = nullptr;
  CEncryptionPage* encryption_ = nullptr;
};

// The page the sheet opens on: Encryption (1) for a scanned network with privacy on Connect, or for an edited
// profile that uses encryption; else General (0).
int ProfileSheetStartPage(const ScanEntry* network, EditKind kind, const ProfileSettings& edit_record);

// Runs the sheet modally on network (or none) for kind. Its outcome is read from the pages before they go;
// once the sheet has closed, nothing refers to them.
ProfileSheetOutcome RunProfileEditSheet(AppContext& ctx, ScanEntry* network, EditKind kind);

}  // namespace wlan
