// The status page: the view of the status poll (the program's main loop, timer 254). It shows the link in its
// boxes, meters and history graphs, and runs the poll's timer for the whole run.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/controls.h"
#include "resources/resource_ids.h"
#include "resources/status_template.h"
#include "ui/pages/program_page.h"
#include "ui/pages/status_poll.h"

namespace wlan {

class CStatusPage : public CProgramPage, public StatusPollView {
 public:
  explicit CStatusPage(AppContext& context);

  bool OnInitDialog() override;
  bool OnSetActive() override;

  StatusPoll& Poll() { return poll_; }
  // What tests and the tray read of the poll.
  int LinkConnectState() const { return poll_.LinkConnectState(); }
  int CoexistenceState() const { return poll_.CoexistenceState(); }
  int ShowOnArrival() const { return poll_.ShowOnArrival(); }
  int RotationIndex() const { return poll_.RotationIndex(); }
  const DiscoveryState* Discovery() const { return poll_.Discovery(); }
  const CHistoryGraph& TransmitGraph() const { return tx_graph_; }
  const CHistoryGraph& ReceiveGraph() const { return rx_graph_; }
  void Tick() { poll_.Tick(); }

  // StatusPollView.
  void ReadBoxes() override { UpdateData(true); }
  void ShowBoxes() override { UpdateData(false); }
  void SetControlText(int id, std::string_view text) override;
  void SetMeter(int id, int percent) override;
  void AddGraphSamples(int transmit, int receive) override;
  bool IsShown() const override { return IsWindow() && IsWindowVisible(); }
  void HideMainWindow() override;
  void PostTrayUpdate(const char* tip, int kind) override;
  void ShowNoCard() override;
  void ShowUSBWarning() override;
  void StartTimer() override;
  void StopTimer() override { KillTimer(kStatusTimer); }
  const CPropertyPage* Page() const override { return this; }

 protected:
  void OnTimer(uint32_t id) override;

 private:
  // The window the page hides and posts to: the main window, or the sheet the page is on without one.
  CWnd* MainWnd() const;

  StatusPoll poll_;
  CHistoryGraph tx_graph_;
  CHistoryGraph rx_graph_;
};

}  // namespace wlan
