/*
 * Opens the help file through hh.exe, with an argument made of the registry folder cut to 255
 * characters, a backslash, the file name, "::/", the topic and the anchor.
 */
#include "ui/sheet/program_help.h"

#include <string>

#include "platform/registry.h"

namespace wlan {

void ShowProgramHelp(AppContext& ctx, CWnd& owner, std::string_view anchor) {
  std::string target = ReadText(ctx.ports.user, kHelpFolderKey, kHelpFolderValue).value_or("");
  if (target.size() > 255) target.resize(255);
  if (target.empty()) owner.MessageBox("Cannot find Help file", std::nullopt, kMbOk);
  std::string argument = target + "\\" + kHelpFileName + "::/" + kHelpTopic;
  argument += anchor;
  ctx.ports.shell.Execute(ShellRequest{"open", "hh.exe", argument, kSwShowNormal});
}

}  // namespace wlan
