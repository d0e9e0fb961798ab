// A fresh headless user interface per test: virtual clock, backend, resources and a journal that windows
// write what happened to. Windows made in a test must go before the fixture does (locals do).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/headless/headless_backend.h"
#include "framework/menu.h"
#include "framework/property_sheet.h"
#include "framework/tree_prop_sheet.h"
#include "framework/ui.h"
#include "platform/virtual_clock.h"

namespace wlan::testing_ui {

class Journal {
 public:
  void Note(std::string entry) { entries_.push_back(std::move(entry)); }
  std::vector<std::string> Take() {
    std::vector<std::string> out = std::move(entries_);
    entries_.clear();
    return out;
  }
  const std::vector<std::string>& Entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

class UiTest : public ::testing::Test {
 protected:
  // A dialog template of the given id with these controls.
  DialogTemplate& AddDialog(int id, std::string caption, std::vector<DialogItem> items) {
    DialogTemplate dialog;
    dialog.id = id;
    dialog.caption = std::move(caption);
    dialog.rect = XYWH(0, 0, 200, 120);
    dialog.items = std::move(items);
    resources_.AddDialog(std::move(dialog));
    return const_cast<DialogTemplate&>(*resources_.FindDialog(id));
  }

  std::vector<std::string> RefusedInputs() const {
    std::vector<std::string> out;
    for (const InputRecord& record : backend_.Inputs()) {
      if (!record.accepted) out.push_back(record.input + ": " + record.note);
    }
    return out;
  }

  VirtualClock clock_;
  HeadlessBackend backend_{clock_};
  ResourceTable resources_;
  Ui ui_{backend_, &resources_};
  Journal journal_;
};

// Records the notifications a parent gets from its controls, as "code id" lines.
inline std::string CommandName(uint16_t code) {
  switch (code) {
    case kBnClicked:
      return "clicked";
    case kEnChange:
      return "en-change";
    case kEnUpdate:
      return "en-update";
    case kEnSetFocus:
      return "en-setfocus";
    case kEnKillFocus:
      return "en-killfocus";
    case kEnMaxText:
      return "en-maxtext";
    default:
      return "command-" + std::to_string(code);
  }
}

}  // namespace wlan::testing_ui
