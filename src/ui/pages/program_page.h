// What every page of the program's sheets repeats: the labels it sets from the language table on activation,
// the white background of the page and its controls, the active page index it records, its snapshot slot, and
// the settings it edits (the live record in the main sheet, the edited record in the profile-edit sheet).
#pragma once

#include <optional>
#include <span>

#include "app/app_context.h"
#include "framework/property_sheet.h"
#include "resources/dialog_label.h"
#include "survey/scan_buffer.h"

namespace wlan {

inline constexpr uint32_t kPageBackground = 0xFFFFFF;

// What a configuration page may ask of the profile-edit sheet it is in.
class ProfileSheetLinks {
 public:
  virtual ~ProfileSheetLinks() = default;
  // The wireless mode the sheet's General page shows now (true for ad hoc); nullopt until that page is made.
  virtual std::optional<bool> GeneralShowsAdHoc() const = 0;
  // The sheet's Encryption page refused its pre-shared key: OK of the other pages does nothing.
  virtual bool PresharedKeyRefused() const = 0;
};

// What a configuration page edits, fixed when the page is made: the live record of the current operating mode
// in the main sheet, or, in the profile-edit sheet, the program's edited record (edit kinds 0 and 4) or a
// scanned network being connected to (edit kind 1).
class SettingsTarget {
 public:
  static SettingsTarget Live() { return SettingsTarget(EditKind::kLive, nullptr); }
  // network: the scanned network the sheet was opened for (edit kind 1), else null; sheet: the sheet the page
  // is in, which answers for its other pages.
  static SettingsTarget ProfileSheet(EditKind kind, ScanEntry* network,
                                     const ProfileSheetLinks* sheet = nullptr) {
    return SettingsTarget(kind, network, sheet);
  }

  bool IsLive() const { return kind_ == EditKind::kLive; }
  EditKind Kind() const { return kind_; }
  // The scanned network a Connect opened the sheet for; the General page may change it.
  ScanEntry* Network() const { return network_; }
  // The profile-edit sheet the page is in; null in the main sheet.
  const ProfileSheetLinks* Sheet() const { return sheet_; }

 private:
  SettingsTarget(EditKind kind, ScanEntry* network, const ProfileSheetLinks* sheet = nullptr)
      : kind_(kind), network_(network), sheet_(sheet) {}
  EditKind kind_;
  ScanEntry* network_;
  const ProfileSheetLinks* sheet_;
};

class CProgramPage : public CPropertyPage {
 public:
  // page_index: what the page writes as the active page index, -1 for none.
  CProgramPage(AppContext& context, int template_id, int page_index, std::span<const DialogLabel> labels = {},
               SettingsTarget target = SettingsTarget::Live())
      : CPropertyPage(template_id), ctx_(context), page_index_(page_index), labels_(labels), target_(target) {
    // Known before the page's window exists: pictures made with the controls take it too.
    SetControlBackground(kPageBackground);
  }
  bool OnSetActive() override {
    if (page_index_ >= 0) ctx_.active_page = page_index_;
    RefreshLabels();
    return CPropertyPage::OnSetActive();
  }
  // The labels anew from the language table.
  void RefreshLabels() {
    if (!IsWindow()) return;
    for (const DialogLabel& label : labels_) SetDlgItemText(label.id, ctx_.Text(label.key, label.text));
  }

  int PageIndex() const { return page_index_; }
  // The index of the page before this one in the chain of activation indexes.
  int PredecessorIndex() const { return page_index_ - 1; }
  const SettingsTarget& Target() const { return target_; }

  // The page's saved editable values: kept in the context across deactivation (slots 131, 134, 135); a page
  // without a slot keeps nothing.
  virtual void SaveSnapshot(PageSnapshots&) const {}
  virtual void RestoreSnapshot(const PageSnapshots&) {}
  void SaveSnapshot() const { SaveSnapshot(ctx_.snapshots); }
  void RestoreSnapshot() { RestoreSnapshot(ctx_.snapshots); }

 protected:
  AppContext& ctx_;

 private:
  int page_index_;
  std::span<const DialogLabel> labels_;
  SettingsTarget target_;
};

}  // namespace wlan
