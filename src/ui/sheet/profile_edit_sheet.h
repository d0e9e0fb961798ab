// The profile-edit sheet: the General, Encryption and Advanced pages on one profile or on one scanned
// network, opened by New, Edit and Connect on the site survey page.
#pragma once

#include <string>

#include "app/app_context.h"
#include "survey/scan_buffer.h"
#include "ui/pages/general_page.h"
#include "ui/framework/property_sheet.h"

namespace wlan {

inline constexpr char kProfileEditCaption[] = "Profile Edit ";

class CMyPropertySheet : public CPropertySheet, public ProfileSheetLinks {
 public:
  CMyPropertySheet(AppContext& context, std::string caption);

  void SetGeneralPage(const CGeneralPage* page) { general_ = page; }
  std::optional<bool> GeneralShowsAdHoc() const override {
    return general_ ? general_->ShowsAdHoc() : std::nullopt;
  }

 protected:
  bool OnCommand(WParam wparam, LParam lparam) override;
  LResult OnWndMsg(uint32_t message, WParam wparam, LParam lparam) override;

 private:
  AppContext& ctx_;
  const CGeneralPage* general_ = nullptr;
};

// The page the sheet opens on: Encryption (1) for a scanned network with privacy on Connect, or for an edited
// profile that uses encryption; else General (0).
int ProfileSheetStartPage(const ScanEntry* network, EditKind kind, const ProfileSettings& edit_record);

// Runs the sheet modally on network (or none) for kind: IDOK or IDCANCEL. What the pages leave for the opener
// is in the context's marks; once the sheet has closed, nothing refers to its pages.
int RunProfileEditSheet(AppContext& ctx, ScanEntry* network, EditKind kind);

}  // namespace wlan
