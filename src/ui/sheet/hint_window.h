// The hint windows of the quick-connect buttons: a borderless pop-up owned by the main sheet that explains
// its button when the mouse comes over it, for seven seconds or until a click or a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/wnd.h"

namespace wlan {

inline constexpr int kHintWidth = 200;
inline constexpr int kHintHeight = 150;
inline constexpr uint32_t kHintHideTimer = 1;
inline constexpr uint32_t kHintTrackTimer = 2;
inline constexpr uint32_t kHintShowMs = 7000;
inline constexpr uint32_t kHintTrackMs = 1;
inline constexpr uint32_t kHintFill = 0xF9FFBC;
inline constexpr uint32_t kHintFrame = 0x0000FF;
inline constexpr uint32_t kHintCautionColour = 0xC80000;
inline constexpr int kHintFontHeight = 14;
inline constexpr int kHintFontWeight = 900;
inline constexpr int kHintCorner = 20;
// The shape starts 10 pixels right of the window's left edge.
inline constexpr Rect kHintShape{10, 0, kHintWidth, kHintHeight};
inline constexpr Rect kHintTextRect{30, 5, 185, 155};

inline constexpr char kPeerHint[] =
    "Press this button to connect to another OSTREL WLAN USB stick equipped PC or NB directly.";
inline constexpr char kAccessPointHint[] = "Press this button to connect Access Point directly.";
inline constexpr char kPeerCaution[] =
    "Caution: \nYou need another OSTREL USB stick equipped PC or NB to enable this function.";
inline constexpr char kAccessPointCaution[] =
    "Caution: \nYou need at least one available Access Point without any security setting (WEP or WPA) in "
    "your WLAN environment.";

// The caution drawn below a hint that needs more than one line, and where.
struct HintCaution {
  std::string_view text;
  Rect rect;
};
HintCaution CautionOf(std::string_view hint);

// The window's top left corner: at the cursor, moved left or up so the whole window stays on the screen.
Point HintPosition(Point cursor, const Rect& screen);

// Whether a message is a mouse button press (in a client or non-client area) or a key press, any of which
// hides a hint.
bool HidesHints(uint32_t message);

class CHintWindow final : public CWnd {
 public:
  explicit CHintWindow(Ui& ui) : CWnd(ui) {}

  // The pop-up, hidden; false (and a message) when its shape cannot be made: such a hint is never used.
  bool Create(std::string_view hint);
  bool Usable() const { return usable_; }
  const std::string& HintText() const { return hint_; }

  // The mouse came over the hint's button: placed at the cursor, shown, the two timers started.
  void Start();
  // Hidden, both timers stopped.
  void Stop();
  bool Active() const { return active_; }

  const DrawnPopup* Drawing() const override { return &drawing_; }

 protected:
  void OnTimer(uint32_t id) override;

 private:
  std::string hint_;
  DrawnPopup drawing_;
  bool usable_ = false;
  bool active_ = false;
};

}  // namespace wlan
