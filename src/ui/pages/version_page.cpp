/*
 * The version page shows the utility's version, the driver's version and the adapter's MAC
 * address, and holds two links. The two version strings are bound to their controls and reach them
 * through UpdateData, while the MAC text is set on its control directly. OnInitDialog reads the
 * adapter once and marks that read, so the activation that follows does not read again. A later
 * activation reads again only while the last read found no adapter. Each link opens its address
 * through the shell, with a beep and a warning when the shell refuses.
 */
#include "ui/pages/version_page.h"

#include <array>
#include <cstdio>

#include "store/hex_text.h"

namespace wlan {
namespace {

constexpr uint32_t kVersionUnreadable = 0xFFFFFFFFu;

}  // namespace

std::string DriverVersionText(uint32_t packed, const std::string& unknown_text) {
  if (packed == kVersionUnreadable) return unknown_text;
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%u.%u.%u.%u", (packed >> 24) & 0xFFu, (packed >> 16) & 0xFFu,
                (packed >> 8) & 0x0Fu, packed & 0xFFu);
  return text.data();
}

CAbout::CAbout(AppContext& context)
    : CProgramPage(context, res::kDlgVersion, kVersionPageIndex, kVersionLabels) {
  BindText(version_ids::kUtilityVersion, utility_version_);
  BindText(version_ids::kDriverVersion, driver_version_);
  HandleCommand(version_ids::kWebLink, [this] { OpenLink(version_ids::kWebLink); });
  HandleCommand(version_ids::kMailLink, [this] { OpenLink(version_ids::kMailLink); });
}

bool CAbout::OnInitDialog() {
  CProgramPage::OnInitDialog();
  ctx_.active_page = kVersionPageIndex;
  if (CHyperLink* mail = GetDlgItemAs<CHyperLink>(version_ids::kMailLink))
    mail->SetUrl(ctx_.ui.LoadString(res::kStrSupportMail));
  if (CHyperLink* web = GetDlgItemAs<CHyperLink>(version_ids::kWebLink)) {
    std::string address = ctx_.ui.LoadString(res::kStrMakerWeb);
    web->SetUrl(address);
    web->SetWindowText(address);
  }
  utility_version_ = ctx_.ui.LoadString(res::kStrUtilityVersion);
  ReadAdapterValues();
  // Set after the read, so the activation that follows creation finds it and skips a second read.
  just_read_ = true;
  return true;
}

bool CAbout::OnSetActive() {
  // A page first shown before the adapter was found catches up once it is there.
  if (read_failed_ && !just_read_ && IsWindow()) ReadAdapterValues();
  // Cleared on every activation, so only the first one after OnInitDialog skips the read.
  just_read_ = false;
  return CProgramPage::OnSetActive();
}

void CAbout::ReadAdapterValues() {
  const AdapterReads reads = ctx_.Reads();
  uint32_t packed = static_cast<uint32_t>(reads.DriverVersion());
  // Only the driver version decides whether a later activation reads again; a missing MAC does
  // not.
  read_failed_ = packed == kVersionUnreadable;
  driver_version_ = DriverVersionText(packed, ctx_.Text("IS_Item_Version_Unknown", "N/A"));
  // With no MAC the field shows six zero bytes rather than staying empty.
  const std::array<uint8_t, 6> mac = reads.MAC().value_or(std::array<uint8_t, 6>{});
  SetDlgItemText(version_ids::kMacAddress, BytesToHexText(mac, true));
  // Pushes the bound strings, utility_version_ and driver_version_, into their controls.
  UpdateData(false);
}

void CAbout::OpenLink(int id) {
  const CHyperLink* link = GetDlgItemAs<CHyperLink>(id);
  // A missing control or an empty address does nothing, with no beep or message.
  if (!link || link->Url().empty()) return;
  if (ctx_.ports.shell.Execute(ShellRequest{"open", link->Url(), "", kSwShowNormal})) return;
  ctx_.ui.Backend().Beep();
  MessageBox("Unable to open hyperlink:\n\n" + ctx_.ui.Localize("The shell could not open") + " " +
                 link->Url() + ".",
             std::nullopt, kMbOk | kMbIconWarning);
}

}  // namespace wlan
