/*
 * Holds the interface state of one program instance: the backend, the resource source, the
 * application name, the main window, the framework's keyboard focus, a stack of modal windows and
 * the list of top-level windows. Window classes keep this state current through
 * PushModal/PopModal, AddTopLevel and ForgetWindow/ForgetObject, so SafeOwner and the focus only
 * point at objects still known here. Message boxes get their owner, localized text and caption
 * here before the backend shows them. Retired windows wait while any DispatchScope is open and are
 * freed when the outermost one closes.
 */
#include "framework/ui.h"

#include <algorithm>

#include "framework/wnd.h"

namespace wlan {

Ui::Ui(UiBackend& backend, const ResourceSource* resources) : backend_(backend), resources_(resources) {}

Ui::~Ui() {
  // Frees retired windows while every other member still exists, so anything their destruction
  // reaches in this object is still valid.
  retired_.clear();
}

const DialogTemplate* Ui::FindDialog(int id) const {
  return resources_ ? resources_->FindDialog(id) : nullptr;
}

const MenuTemplate* Ui::FindMenu(int id) const {
  return resources_ ? resources_->FindMenu(id) : nullptr;
}

std::string Ui::LoadString(int id) const {
  if (!resources_) return {};
  return resources_->FindString(id).value_or(std::string());
}

std::string Ui::Localize(std::string_view text) const {
  return resources_ ? resources_->Localize(text) : std::string(text);
}

int Ui::MessageBox(CWnd* owner, std::string_view text, std::optional<std::string_view> caption,
                   uint32_t type) {
  MessageBoxRequest request;
  if (backend_.IsUiThread()) {
    // The owner is only worked out on the UI thread; from any other thread it stays unset.
    request.owner = owner ? owner->GetTopLevelParent() : SafeOwner(nullptr);
    // A top-level window whose native window is already gone is dropped rather than handed to the
    // backend.
    if (request.owner && !request.owner->IsWindow()) request.owner = nullptr;
  }
  request.text = Localize(text);
  request.caption = caption ? Localize(*caption) : app_name_;
  request.type = type;
  return backend_.MessageBox(request);
}

CWnd* Ui::SafeOwner(CWnd* parent) const {
  if (parent) return parent->GetTopLevelParent();
  // Searched from the innermost modal window outwards, skipping entries whose native window has
  // closed.
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    if ((*it)->IsWindow()) return *it;
  }
  if (main_wnd_ && main_wnd_->IsWindow()) return main_wnd_;
  return nullptr;
}

CWnd* Ui::SetFocus(CWnd* wnd) {
  CWnd* previous = focus_;
  if (wnd == previous) return previous;
  // A window without a native window cannot take the focus; the call changes nothing and reports
  // the current focus.
  if (wnd && !wnd->IsWindow()) return previous;
  focus_ = wnd;
  if (previous && previous->IsWindow()) {
    // The kill-focus message carries the new window's native id, or 0 when the focus goes nowhere.
    previous->SendMessage(kWmKillFocus, static_cast<WParam>(wnd ? wnd->NativeId() : 0), 0);
  }
  // The kill-focus handler may have moved the focus on.
  if (focus_ == wnd && wnd && wnd->IsWindow()) {
    wnd->SendMessage(kWmSetFocus, static_cast<WParam>(previous ? previous->NativeId() : 0), 0);
  }
  return previous;
}

void Ui::PopModal(CWnd* wnd) {
  auto it = std::find(modal_.rbegin(), modal_.rend(), wnd);
  // The search runs from the back, so the latest push is removed; for {A, B, A}, PopModal(A)
  // leaves {A, B}. std::next(it).base() is the forward iterator to the same element.
  if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

void Ui::AddTopLevel(CWnd* wnd) {
  if (std::find(top_level_.begin(), top_level_.end(), wnd) == top_level_.end()) top_level_.push_back(wnd);
}

void Ui::RemoveTopLevel(CWnd* wnd) {
  std::erase(top_level_, wnd);
}

void Ui::ForgetWindow(CWnd* wnd) {
  if (focus_ == wnd) focus_ = nullptr;
  RemoveTopLevel(wnd);
}

void Ui::ForgetObject(CWnd* wnd) {
  ForgetWindow(wnd);
  // The main window keeps its role while its window is re-created; only its object going away ends it.
  if (main_wnd_ == wnd) main_wnd_ = nullptr;
  std::erase(modal_, wnd);
}

void Ui::Retire(std::unique_ptr<CWnd> wnd) {
  if (dispatch_depth_ == 0) return;  // freed right here
  retired_.push_back(std::move(wnd));
}

Ui::DispatchScope::DispatchScope(Ui& ui) : ui_(ui) {
  ++ui_.dispatch_depth_;
}

Ui::DispatchScope::~DispatchScope() {
  // Only the outermost scope frees anything.
  if (--ui_.dispatch_depth_ == 0 && !ui_.retired_.empty()) {
    // Freeing may destroy more windows; those are freed at once since the depth is 0.
    auto retired = std::move(ui_.retired_);
    retired.clear();
  }
}

}  // namespace wlan
