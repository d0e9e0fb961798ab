// The links between the pages of the main sheet: what one page (or the sheet) asks of another that it does
// not own. Each is an interface its page implements; the program state holds the pointers, null until the
// page that provides one is made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wlan {

// Quick connect (the PC->PC and PC->AP buttons and menu items, the sheet's timer 256).
class QuickConnect {
 public:
  virtual ~QuickConnect() = default;
  virtual void ConnectToPeer() = 0;
  virtual void ConnectToAccessPoint() = 0;
  virtual void CycleTick() = 0;
  // Ends a running PC->AP cycle: timer 256 stopped, the roaming-suppressed flag cleared (the site survey page
  // and the profile operations call it when the user acts on them).
  virtual void StopCycle() = 0;
};

// The site survey page's network list as quick connect reads it: the cells' texts by row and column.
class SurveyListView {
 public:
  virtual ~SurveyListView() = default;
  virtual int RowCount() const = 0;
  virtual std::string CellText(int row, int column) const = 0;
  // The page's profile list anew from the store (the General page's Apply saves a profile).
  virtual void RefillProfileList() {}
  // After a region change: drops the found networks and their rows and starts a new scan, counted down on
  // the 1000 ms timer.
  virtual void RestartSurvey() = 0;
};

// What the status poll asks of the General page for its desired-rate follow-up; null until that page
// provides it.
class GeneralRateView {
 public:
  virtual ~GeneralRateView() = default;
  virtual bool IsShown() const = 0;
  // The texts of the rate list's entries, in list order.
  virtual std::vector<std::string> RateEntryTexts() const = 0;
  // The adapter's supported-rate set as the page holds it.
  virtual std::vector<uint8_t> SupportedRateSet() const = 0;
};

// What other pages read of the status page and show on it.
class StatusView {
 public:
  virtual ~StatusView() = default;
  // The last connect state of the poll: 0 connected, 1 not connected, -1 unknown.
  virtual int LinkConnectState() const = 0;
  // The active profile's name as the profile box shows it.
  virtual std::string ProfileText() const = 0;
  // Replaces the link status text until the next tick ("Disconnecting...").
  virtual void ShowLinkStatus(std::string_view text) = 0;
  // Who controls the adapter as the poll last saw it: 1 the system's wireless service.
  virtual int CoexistenceState() const = 0;
  // A new connection starts its "Connecting..." dots and its signal averages from nothing.
  virtual void ResetConnectingDots() = 0;
  virtual void EmptySignalRings() = 0;
};

}  // namespace wlan
