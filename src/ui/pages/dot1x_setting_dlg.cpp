/*
 * Runs the 802.1X dialog that the Encryption page opens, and writes its outcome into the page's
 * Dot1xChoice. On init it marks the page configured, clears the page's certificate lists and picks
 * PEAP or TLS from the page's EAP index. It then fills the certificate list from the library,
 * using root certificates for PEAP and personal ones for TLS. ReadList keeps choice.rows and
 * choice.certificates parallel, index for index. OK copies the user name, password and chosen
 * certificate into the choice; Cancel marks the page unconfigured.
 */
#include "ui/pages/dot1x_setting_dlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/ascii_text.h"
#include "resources/resource_ids.h"
#include "ui/pages/encryption_page.h"

namespace wlan {
namespace {

using namespace dot1x_ids;

// Truncates to chars bytes; shorter text is returned unchanged.
std::string Cut(std::string text, size_t chars) {
  if (text.size() > chars) text.resize(chars);
  return text;
}

}  // namespace

CDot1xSettingDlg::CDot1xSettingDlg(AppContext& context, CEncryptionPage& page, Point origin)
    : CAnimatedDialog(res::kDlgDot1xSetting, &page, origin, context.ports.clock), ctx_(context), page_(page) {
  HandleCommand(kCertificates, kCbnSelChange, [this] { OnCertificateChoice(); });
}

void CDot1xSettingDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kProtocol, protocol_text_);
  dx.Text(kUserName, user_name_);
  dx.Text(kPassword, password_);
  dx.ComboIndex(kCertificates, selection_);
}

bool CDot1xSettingDlg::OnInitDialog() {
  CAnimatedDialog::OnInitDialog();
  page_.SetConfigured(true);
  // Reads the page's controls first, so EapIndex below reflects the current choice.
  page_.UpdateData(true);
  page_.Dot1x().certificates.clear();
  page_.Dot1x().rows.clear();
  // Any EAP index other than 1 counts as TLS. TLS takes its user name from the certificate, so the
  // name and password edits are disabled.
  protocol_ = page_.EapIndex() == 1 ? 1 : 0;
  if (protocol_ == 1) {
    protocol_text_ = "PEAP";
  } else {
    protocol_text_ = "TLS";
    if (CWnd* user = GetDlgItem(kUserName)) user->EnableWindow(false);
    if (CWnd* password = GetDlgItem(kPassword)) password->EnableWindow(false);
  }
  FillCertificates();
  return true;
}

int CDot1xSettingDlg::ReadList(bool personal) {
  Dot1xChoice& choice = page_.Dot1x();
  const Dot1xLibrary* lib = ctx_.Dot1x();
  // Personal picks the library's personal list, otherwise its root list; a missing library or
  // function lists nothing.
  auto fill = lib ? (personal ? lib->getMyCertList : lib->getROOTCertList) : nullptr;
  if (!fill) return 0;
  std::vector<uint8_t> buffer(static_cast<size_t>(kCertRows) * kCertRowSize, 0);
  // A count the buffer cannot hold is cut to what it holds; a failure lists nothing.
  const int count = std::clamp(fill(buffer.data()), 0, static_cast<int>(kCertRows));
  for (int k = 0; k < count; ++k) {
    CertificateListRow row{};
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(k) * kCertRowSize, kCertRowSize, row.begin());
    const std::span<const uint8_t> bytes(row);
    choice.rows.push_back(row);
    // The subject comes from the bytes before kCertIssuerOffset and the issuer from that offset
    // on, each joined and cut to kCertificateTextChars.
    choice.certificates.push_back({Cut(JoinPieces(bytes.first(kCertIssuerOffset)), kCertificateTextChars),
                                   Cut(JoinPieces(bytes.subspan(kCertIssuerOffset)), kCertificateTextChars)});
  }
  return count;
}

void CDot1xSettingDlg::FillCertificates() {
  auto* list = GetDlgItemAs<CComboBox>(kCertificates);
  if (!list) return;
  int chosen = 0;
  if (protocol_ == 1) {
    const int count = ReadList(false);
    list->ResetContent();
    // The fixed password entry comes first, so root certificate k sits at list index k + 1. The
    // list is disabled, and selection_ stays 0.
    list->InsertString(0, kPeapCertificateItem);
    // What the record being edited holds: the live one in the main sheet, the profile's in the edit sheet.
    user_name_ = page_.RecordText(stored::kDot1xUsername);
    password_ = page_.RecordText(stored::kDot1xPassword);
    for (int k = 0; k < count; ++k)
      list->InsertString(k + 1, page_.Dot1x().certificates[static_cast<size_t>(k)].subject);
    list->EnableWindow(false);
  } else {
    const int count = ReadList(true);
    list->ResetContent();
    if (count == 0) {
      list->InsertString(0, kNotFound);
    } else {
      // The last row whose subject and issuer equal the record's is chosen, or row 0 if none
      // match. Only the stored subject is trimmed of blanks before comparing.
      const std::string subject = TrimmedBlanks(page_.RecordText(stored::kDot1xCertSubject));
      const std::string issuer = page_.RecordText(stored::kDot1xCertIssuer);
      for (int k = 0; k < count; ++k) {
        const CertificateRow& row = page_.Dot1x().certificates[static_cast<size_t>(k)];
        if (row.subject == subject && row.issuer == issuer) chosen = k;
        list->InsertString(k, row.subject + " -issued by " + row.issuer);
      }
      // The TLS user name is the chosen certificate's subject alternative name, and is left as it
      // was without a library.
      if (const Dot1xLibrary* lib = ctx_.Dot1x())
        user_name_ = SubjectAltName(*lib, page_.Dot1x().rows[static_cast<size_t>(chosen)]);
    }
  }
  selection_ = chosen;
  // Pushes the members into the controls, then reads them back, so the members hold what the
  // controls accepted.
  UpdateData(false);
  UpdateData(true);
}

void CDot1xSettingDlg::OnCertificateChoice() {
  auto* list = GetDlgItemAs<CComboBox>(kCertificates);
  const int selection = list ? list->GetCurSel() : -1;
  const std::vector<CertificateListRow>& rows = page_.Dot1x().rows;
  // Only TLS refreshes the user name on a selection, and only for an index that has a row.
  if (protocol_ != 0 || selection < 0 || static_cast<size_t>(selection) >= rows.size()) return;
  const Dot1xLibrary* lib = ctx_.Dot1x();
  SetDlgItemText(kUserName, lib ? SubjectAltName(*lib, rows[static_cast<size_t>(selection)]) : std::string());
}

void CDot1xSettingDlg::OnOK() {
  Dot1xChoice& choice = page_.Dot1x();
  // Cleared first, so a failed read leaves no earlier certificate in the choice.
  choice.certificate_subject.clear();
  choice.certificate_issuer.clear();
  if (!UpdateData(true)) return;
  if (protocol_ == 1 && (user_name_.empty() || password_.empty())) {
    MessageBox(kNeedUserAndPassword, "Error", kMbIconError);
    return;
  }
  // The password is kept only for PEAP; the user name is kept for both methods.
  if (protocol_ == 1) choice.password = password_;
  choice.user_name = user_name_;
  auto* list = GetDlgItemAs<CComboBox>(kCertificates);
  // The list index is used directly as the certificates index; a negative selection counts as 0.
  const int p = std::max(selection_, 0);
  if (list && list->GetCount() > 0 && static_cast<size_t>(p) < choice.certificates.size()) {
    choice.certificate_subject = choice.certificates[static_cast<size_t>(p)].subject;
    choice.certificate_issuer = choice.certificates[static_cast<size_t>(p)].issuer;
  } else {
    // No certificate to name (none found, or PEAP without a trusted root): what the list said.
    choice.certificate_subject = kNotFound;
    choice.certificate_issuer = kNotFound;
  }
  // The index is stored even when kNotFound was written for the certificate.
  choice.certificate_index = p;
  page_.SetConfigured(true);
  EndDialog(kIdOk);
}

void CDot1xSettingDlg::OnCancel() {
  // Marks the page unconfigured, so its commit asks for configuration before an EAP method is
  // accepted.
  page_.SetConfigured(false);
  EndDialog(kIdCancel);
}

}  // namespace wlan
