/*
 * Builds the small Refresh dialog: a progress bar above a label, both created with no text.
 */
#include "resources/progress_template.h"

#include "resources/template_items.h"

namespace wlan {

DialogTemplate ProgressTemplate() {
  using namespace templates;
  DialogTemplate dialog;
  dialog.id = kDlgProgress;
  dialog.caption = "Refresh";
  // The 180-unit width leaves 10-unit side margins around the 160-unit bar and label (10 + 160 +
  // 10 = 180).
  dialog.rect = XYWH(0, 0, 180, 44);
  dialog.items = {Item(WindowKind::kProgress, kIdProgressBar, "", XYWH(10, 10, 160, 10)),
                  Item(WindowKind::kLabel, kIdProgressLabel, "", XYWH(10, 26, 160, 10))};
  return dialog;
}

}  // namespace wlan
