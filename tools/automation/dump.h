// The state of a run as JSON, for `dump FILE`: windows with their controls, the tray, message boxes, menus,
// the registry, the adapter library's calls, shell requests, time, refused inputs and stalls.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace wlan {
class CWnd;
class HeadlessBackend;
class MemoryRegistry;
class RecordingShell;
}  // namespace wlan

namespace wlan::automation {

// One window and everything below it.
nlohmann::json WindowJson(const CWnd& wnd);

struct DumpSources {
  const HeadlessBackend& backend;
  const MemoryRegistry& registry;
  const RecordingShell& shell;
  uint64_t time_ms = 0;
  const std::vector<std::string>& calls;  // the adapter library's calls since the run began
  size_t calls_checked = 0;               // how many of them an `expect calls` or `clear-calls` has passed
  std::vector<std::string> instances;     // how each started instance is doing
};

nlohmann::json StateJson(const DumpSources& sources);

}  // namespace wlan::automation
