/*
 * CMyPropertySheet keeps pointers to the General and Encryption pages so it can answer their link
 * queries. It intercepts OK while the Encryption page refuses its pre-shared key, and the help
 * message to open help at the active page's anchor. RunProfileEditSheet builds the three pages on
 * its own stack and runs the sheet modally. It copies the outcome out of the pages while they
 * still exist, then detaches and removes them before they go out of scope. The context's active
 * page and general rate view are saved first and restored once the sheet has closed.
 */
#include "ui/sheet/profile_edit_sheet.h"

#include <array>

#include "ui/pages/sheet_pages.h"
#include "ui/sheet/program_help.h"

namespace wlan {
namespace {

constexpr int kGeneralPosition = 0;
constexpr int kEncryptionPosition = 1;

}  // namespace

CMyPropertySheet::CMyPropertySheet(AppContext& context, std::string caption)
    : CPropertySheet(context.ui, std::move(caption)), ctx_(context) {
  SetFlags(kPshNoApplyNow | kPshNoContextHelp);
}

bool CMyPropertySheet::OnCommand(WParam wparam, LParam lparam) {
  // OK is held back while the Encryption page reports a key length outside 8..63. The refusal is
  // cleared after the warning, so the next OK is judged afresh.
  if (LowWord(wparam) == kIdOk && PresharedKeyRefused()) {
    MessageBox(ctx_.Text("WM_Enc_WPAPSK_Len_Err", "The WPA Pre-shared Key length must be in 8..63."),
               ctx_.Text("WM_Dlg_Warring", "Warning"), kMbOk);
    SetActivePage(kEncryptionPosition);
    encryption_->ClearPresharedKeyRefusal();
    return true;
  }
  return CPropertySheet::OnCommand(wparam, lparam);
}

LResult CMyPropertySheet::OnWndMsg(uint32_t message, WParam wparam, LParam lparam) {
  if (message == kWmHelp) {
    ShowProgramHelp(ctx_, *this, HelpAnchor(kProfileSheetHelpAnchors, GetActiveIndex()));
    // Returning 1 keeps the base sheet from handling the help message as well.
    return 1;
  }
  return CPropertySheet::OnWndMsg(message, wparam, lparam);
}

int ProfileSheetStartPage(const ScanEntry* network, EditKind kind, const ProfileSettings& edit_record) {
  if (network && network->privacy && kind == EditKind::kConnectScanned) return kEncryptionPosition;
  // Example: editing a stored profile, with no scanned network, whose WEPStatus is 0 opens on
  // Encryption; with WEPStatus 1 it opens on General.
  if (!network && kind == EditKind::kEditProfile && edit_record.WEPStatus != 1) return kEncryptionPosition;
  return kGeneralPosition;
}

ProfileSheetOutcome RunProfileEditSheet(AppContext& ctx, ScanEntry* network, EditKind kind) {
  // The sheet's pages record themselves as they activate; the main sheet's pages are the program's again
  // once it has closed.
  const int active_page = ctx.active_page;
  // Both values are put back after the sheet closes, whatever its pages set while it ran.
  GeneralRateView* general_rates = ctx.general_rates;

  CMyPropertySheet sheet(ctx, ctx.ui.Localize(kProfileEditCaption));
  const SettingsTarget target = SettingsTarget::ProfileSheet(kind, network, &sheet);
  CGeneralPage general(ctx, target);
  CEncryptionPage encryption(ctx, target);
  // Registered before DoModal so OnCommand and the link queries can reach the pages; the Advanced
  // page is not linked.
  sheet.SetPages(&general, &encryption);
  CAdvancedPage advanced(ctx, target);
  const std::array<std::pair<CPropertyPage*, const char*>, 3> pages = {
      std::pair<CPropertyPage*, const char*>{&general, "General"},
      {&encryption, "Encryption"},
      {&advanced, "Advance"}};
  for (auto [page, title] : pages) {
    page->SetTitle(ctx.ui.Localize(title));
    // Each page's own help flag is cleared, so help comes only through the sheet's help message.
    page->SetPageFlags(page->PageFlags() & ~kPspHasHelp);
    sheet.AddPage(page);
  }
  sheet.SetActivePage(ProfileSheetStartPage(network, kind, ctx.edit_record));
  ProfileSheetOutcome outcome;
  outcome.result = sheet.DoModal();
  // Read after DoModal returns but before the pages, which live on this stack, are destroyed.
  outcome.encryption_shown = encryption.ShownInSheet();
  outcome.encryption_configured = encryption.Configured();
  outcome.encryption_authentication = encryption.AuthenticationForOpener();
  outcome.advanced_shown = advanced.ShownInSheet();
  outcome.general_profile_name = general.ConnectProfileName();
  // Detached first so the sheet holds no pointer to pages that end with this function.
  sheet.SetPages(nullptr, nullptr);
  if (sheet.IsWindow()) sheet.DestroyWindow();
  while (sheet.GetPageCount() > 0) sheet.RemovePage(0);
  ctx.active_page = active_page;
  ctx.general_rates = general_rates;
  return outcome;
}

}  // namespace wlan
