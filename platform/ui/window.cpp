/*
 * Passes calls on a window to the native object that it owns, and copies values between fields and
 * controls. A window counts as open while its native panel exists, and calls that need the panel
 * test that first. UpdateData hands DoDataExchange an exchange with one fixed direction, then
 * publishes the frame. A dialog uses the same frame for its modal run, and OnOK collects the data
 * before it ends the dialog.
 */
#include "platform/ui/window.h"

#include <QGuiApplication>
#include <algorithm>
#include <utility>

#include "platform/ui/qt/application.h"
#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_frame.h"
#include "platform/ui/qt/workspace.h"

namespace ui {
namespace {

NativeFrame& FrameOf(const Dialog& dialog) { return dialog.native().Frame(); }

}  // namespace

void DataExchange::Text(int id, std::string& text) const {
  const Control control = window_.Item(id);
  if (direction_ == Transfer::kToControls) {
    control.SetText(text);
  } else if (control) {
    // A control that was not found leaves the field with its old value.
    text = control.Text();
  }
}

void DataExchange::Check(int id, bool& checked) const {
  const Control control = window_.Item(id);
  if (direction_ == Transfer::kToControls) {
    control.SetChecked(checked);
  } else if (control) {
    checked = control.Checked();
  }
}

// The group is the unbroken run of radio buttons from `first_id` on in the window's list of
// controls, so their order there matters. An index of 1 checks the second button and unchecks the
// others; -1 unchecks them all.
void DataExchange::Radio(int first_id, int& index) const {
  const auto& controls = window_.native().controls;
  auto next = std::ranges::find(controls, first_id, &NativeControl::id);
  if (next == controls.end()) return;
  // Set only once the group is found: a missing group keeps the old index, one with nothing
  // checked gives -1.
  if (direction_ == Transfer::kFromControls) index = -1;
  for (int i = 0; next != controls.end() && (*next)->kind == Kind::kRadioButton; ++i, ++next) {
    const Control button(next->get());
    if (direction_ == Transfer::kToControls) {
      button.SetChecked(i == index);
    } else if (button.Checked()) {
      index = i;
    }
  }
}

Window::Window(std::unique_ptr<NativeWindow> native) : native_(std::move(native)) {
  native_->owner = this;
}

Window::~Window() { native_->Release(); }

bool Window::IsOpen() const { return native_->panel != nullptr; }

Control Window::Item(int id) const { return Control(native_->Find(id)); }

Control Window::AddControl(const ControlTemplate& control) {
  if (!IsOpen()) return Control();
  const Control added(&native_->Add(control));
  native_->Frame().Publish();
  return added;
}

void Window::UpdateData(Transfer direction) {
  if (!IsOpen()) return;
  {
    // The inner scope destroys the batch before the frame is published.
    const NativeFrame::Batch batch(native_->Frame());
    DataExchange exchange(*this, direction);
    DoDataExchange(exchange);
  }
  native_->Frame().Publish();
}

void Window::SetTitle(const std::string& title) { native_->SetTitle(title); }

void Window::Enable(bool enabled) {
  if (IsOpen()) native_->Enable(enabled);
}

void Window::EnableClose(bool enabled) {
  if (IsOpen()) native_->Frame().EnableClose(enabled);
}

void Window::Center() {
  if (IsOpen()) native_->Frame().Center();
}

Rect Window::ClientRect() const { return IsOpen() ? FromQt(native_->panel->rect()) : Rect(); }

void Window::Resize(int width, int height) {
  if (IsOpen()) native_->panel->setFixedSize(width, height);
}

void Window::SetTimer(unsigned id, std::uint32_t milliseconds) {
  if (!IsOpen()) return;
  // The callback holds a bare `this`, so the timer must not outlive this object.
  Workspace::Get().queue.SetTimer(*native_, id, milliseconds, [this, id] { OnTimer(id); });
}

void Window::KillTimer(unsigned id) {
  if (IsOpen()) Workspace::Get().queue.KillTimer(*native_, id);
}

// Whoever owns it, a modal window stands above the top one.
int Window::ShowMessage(const std::string& text, const std::string& caption, Buttons buttons,
                        Icon icon) {
  // Without the qualifier the name would find this member, which would call itself without end.
  return ui::ShowMessage(text, caption, buttons, icon);
}

bool Window::OnInitDialog() {
  UpdateData(Transfer::kToControls);
  return true;
}

Dialog::Dialog(const DialogTemplate& layout, Window* /*parent*/)
    : Window(std::make_unique<NativeFrame>(&layout, layout.caption)) {}

int Dialog::DoModal() { return FrameOf(*this).RunModal(); }

void Dialog::EndDialog(int result) { FrameOf(*this).End(result); }

void Dialog::ShowBeside() { FrameOf(*this).OpenBeside(); }

void Dialog::TakeStepKeys() { FrameOf(*this).takes_step_keys = true; }

void Dialog::OnOK() {
  UpdateData(Transfer::kFromControls);
  EndDialog(kOk);
}

void Dialog::OnCancel() { EndDialog(kCancel); }

WaitCursor::WaitCursor() {
  ++Workspace::Get().wait_cursors;
  // Qt stacks override cursors, so nested scopes each push one and pop one. The count is kept even
  // without a display.
  if (OnDisplay()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
  --Workspace::Get().wait_cursors;
  if (OnDisplay()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace ui
