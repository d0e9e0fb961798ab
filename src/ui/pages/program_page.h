// A page of the program's sheets: reaches the program's context and records itself as the active page.
#pragma once

#include "app/app_context.h"
#include "ui/framework/property_sheet.h"

namespace wlan {

class CProgramPage : public CPropertyPage {
 public:
  // page_index: what the page writes as the active page index, -1 for none.
  CProgramPage(AppContext& context, int template_id, int page_index)
      : CPropertyPage(template_id), ctx_(context), page_index_(page_index) {}

  bool OnSetActive() override {
    if (page_index_ >= 0) ctx_.active_page = page_index_;
    return CPropertyPage::OnSetActive();
  }
  int PageIndex() const { return page_index_; }
  // The index of the page before this one in the chain of activation indexes.
  int PredecessorIndex() const { return page_index_ - 1; }

 protected:
  AppContext& ctx_;

 private:
  int page_index_;
};

}  // namespace wlan
