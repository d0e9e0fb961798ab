// Finding the one adapter the program drives, opening it, and the steps that follow the opening.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "adapter/adapter_access.h"
#include "platform/registry.h"

namespace wlan {

// What discovery asks of the pages that own the window, the tray and the coexistence state.
class DiscoveryEvents {
 public:
  virtual ~DiscoveryEvents() = default;
  virtual void SetAdapterFound(bool found) = 0;
  // Adapters exist but none matches and opens: the tray says so and the main window hides.
  virtual void NoMatchingCard() = 0;
  // Resets the coexistence state to unknown, refreshes it and returns it (1: the system's service controls).
  virtual int RefreshCoexistence() = 0;
  virtual void CheckAccessPointSettings() = 0;
};

inline constexpr int kPcmciaWaitTicks = 20;
inline constexpr char kNoCardTooltip[] = "Can't not find any card";

struct DiscoveryState {
  bool adapter_open = false;
  int pcmcia_wait_state = 0;  // 0 never waited, 1 waiting, 2 wait over
  int pcmcia_countdown = 0;
  std::vector<NICAdapterEntry> found;
  int usb_mode = -1;  // -1 unknown, 0 USB 1.1 port, 1 high speed, 2 warning shown
  // False while the open adapter has not answered the operation-mode query: it runs as a station meanwhile.
  bool operation_mode_known = true;
};

// The operation-mode query at opening is asked this many times, this far apart, before the adapter is taken
// for a station; each tick asks again until it answers.
inline constexpr int kOperationModeQueries = 3;
inline constexpr uint32_t kOperationModeRetryMs = 100;

class AdapterDiscovery {
 public:
  enum class Result { kNoAdapters, kNoMatch, kPcmciaWait, kOpened, kOpenFailed };

  // state: the program's one record of whether an adapter is open, which the tray and the tick read too.
  // matching_ids: the configured identifiers, ended by the first empty one.
  AdapterDiscovery(AdapterAccess& access, DiscoveryState& state, const MachineRegistry& machine,
                   std::span<const std::string> matching_ids, DiscoveryEvents& events)
      : a_(access), machine_(machine), matching_ids_(matching_ids), events_(events), state_(state) {}

  Result Discover();
  bool OpenAdapter();
  // The adapter is gone: closes the record and leaves no adapter open.
  void CloseAdapter();
  // While the open adapter's operation mode is unknown, asks once more; an adapter that turns out to be an
  // access point is run as one from then on (its record applied, its settings checked). True when it was.
  bool RecheckOperationMode();
  // 1 high-speed USB, 0 USB 1.1 (also when the property cannot be read), -1 the adapter cannot be opened.
  int QueryUSBMode();
  // One tick of the PCMCIA start-up delay; true while the tick must end here.
  bool PcmciaWaitTick();

  DiscoveryState& State() { return state_; }
  const DiscoveryState& State() const { return state_; }

  // The driver key of an adapter's class instance, in the layout of the running system's family.
  static std::string DriverKeyPath(bool windows95, std::string_view instance_key);

 private:
  AdapterAccess& a_;
  const MachineRegistry& machine_;
  std::span<const std::string> matching_ids_;
  DiscoveryEvents& events_;
  DiscoveryState& state_;

  // -1 while the adapter gives no answer.
  int QueryOperationMode();
  void StartInMode(int mode);
};

}  // namespace wlan
