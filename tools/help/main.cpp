// wlanutil-help-topics: what the program asks the help viewer for, one item a line: "file NAME", "topic
// NAME", then "anchor NAME" (without "#") for each anchor of either sheet, once. The help file's test checks
// the compiled file against it.
#include <cstdio>
#include <set>
#include <string>

#include "ui/sheet/program_help.h"

int main() {
  std::printf("file %s\ntopic %s\n", wlan::kHelpFileName, wlan::kHelpTopic);
  std::set<std::string> printed;
  auto print = [&](const auto& anchors) {
    for (std::string anchor : anchors) {
      if (anchor.empty() || !printed.insert(anchor).second) continue;
      std::printf("anchor %s\n", anchor.substr(anchor.front() == '#' ? 1 : 0).c_str());
    }
  };
  print(wlan::kMainSheetHelpAnchors);
  print(wlan::kProfileSheetHelpAnchors);
  return 0;
}
