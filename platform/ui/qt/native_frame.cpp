/*
 * Runs a top-level window from opening to result. RunModal opens the frame and pumps messages
 * until End stores a result; OpenBeside opens a tool window, which has no loop and is closed by
 * Deliver. Open frames stand in the workspace's lists `modal` and `tools` until Release takes them
 * out. Publish sends the display and the watcher a fresh view after changes, and a Batch holds it
 * back while several changes are made. End only records the result; the widgets go later, in
 * Close.
 */
#include "platform/ui/qt/native_frame.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/ui/qt/application.h"
#include "platform/ui/qt/frame_widget.h"
#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_view.h"
#include "platform/ui/qt/workspace.h"

namespace ui {
namespace {

constexpr int kWindowGap = 16;
// Kept free to the left of the screen's centre, so that a tool window seldom has to give way.
constexpr int kHalfOfWideWindow = 300;

// Moves the tool windows to the left of `area`, and `area` to the right where the screen ends.
void MakeRoom(QRect& area, const QRect& screen) {
  for (const NativeFrame* tool : Workspace::Get().tools) {
    QWidget& widget = *tool->panel;
    if (!widget.frameGeometry().intersects(area.adjusted(-kWindowGap, 0, 0, 0))) continue;
    // With a screen that starts at 0 and a tool 300 wide: for an area at 500 the tool goes to 184
    // and the area stays; for an area at 200 the tool stops at 0 and the area moves to 316.
    widget.move(std::max(screen.left(), area.left() - kWindowGap - widget.width()), widget.y());
    area.moveLeft(std::max(area.left(), widget.x() + widget.width() + kWindowGap));
  }
}

}  // namespace

NativeFrame::NativeFrame(const DialogTemplate* layout, std::string title)
    : NativeWindow(layout), title_(std::move(title)) {}

FrameWidget& NativeFrame::widget() const { return *static_cast<FrameWidget*>(panel); }

void NativeFrame::SetTitle(const std::string& text) {
  title_ = text;
  if (!panel) return;
  panel->setWindowTitle(ToQt(text));
  Publish();
}

void NativeFrame::Enable(bool enabled) {
  // What was clicked while a handler blocked is lost, not kept.
  if (!enabled_) Workspace::Get().ReadInput();
  enabled_ = enabled;
}

void NativeFrame::EnableClose(bool enabled) {
  close_enabled_ = enabled;
  widget().ShowCloseBox(enabled);
}

void NativeFrame::Center() {
  const QRect screen = panel->screen()->availableGeometry();
  QRect area = panel->rect();
  area.moveCenter(screen.center());
  if (modal_) {
    MakeRoom(area, screen);
  } else {
    // With the screen's centre at 960 the right edge lands at 644.
    area.moveRight(screen.center().x() - kHalfOfWideWindow - kWindowGap);
  }
  // A window larger than the screen keeps its top left corner in view.
  panel->move(std::max(area.left(), screen.left()), std::max(area.top(), screen.top()));
}

int NativeFrame::RunModal() {
  // Checked before the guard exists, which would otherwise release the window that is already
  // open.
  if (panel && modal_) throw std::logic_error("The window is open already");
  auto unwind = qScopeGuard([this] { Release(); });
  panel ? BecomeModal() : Open(/*modal=*/true);
  Loop();
  Close();
  unwind.dismiss();
  return *result_;
}

void NativeFrame::OpenBeside() {
  if (panel) return;
  Open(/*modal=*/false);
  for (NativeFrame* frame : Workspace::Get().modal) frame->Center();
}

void NativeFrame::Open(bool modal) {
  Workspace& workspace = Workspace::Get();
  workspace.RequireDesktop();
  // Read before this frame joins a list, or it could find itself.
  const NativeFrame* below = workspace.Top();
  modal_ = modal;
  enabled_ = close_enabled_ = true;
  serial_ = ++workspace.windows_opened;
  result_.reset();
  published_.clear();
  // A list that has dropped down would keep the keyboard and the mouse.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  {
    const Batch batch(*this);
    Build(new FrameWidget(*this));
    Furnish();
    panel->setWindowTitle(ToQt(title_));
    (modal ? workspace.modal : workspace.tools).push_back(this);
    if (CallInitDialog()) GiveFirstFocus();
    workspace.PaintViews();
    Center();
    widget().Present(modal && below ? below->panel : nullptr, /*activate=*/modal || !below);
  }
  Publish();
}

// Where it stands: the person has it in view already.
void NativeFrame::BecomeModal() {
  Workspace& workspace = Workspace::Get();
  std::erase(workspace.tools, this);
  workspace.modal.push_back(this);
  modal_ = true;
  widget().Activate();
  Publish();
}

void NativeFrame::Loop() {
  Workspace& workspace = Workspace::Get();
  while (!ended()) {
    const Workspace::Found found = workspace.Peek();
    // If the window ended during Peek, waiting now could leave the loop asleep.
    if (ended()) break;
    if (found == Workspace::Found::kNothing) workspace.Wait();
    if (found == Workspace::Found::kMessage && !workspace.Pump()) {
      workspace.queue.PostQuit();  // First, for any message box that the handlers show.
      Quit();
    }
  }
}

void NativeFrame::End(int result) {
  if (!panel || ended()) return;
  result_ = result;
  if (!modal_) Post([] {});  // A tool window has no loop, and closes after a message.
}

void NativeFrame::Close() {
  Workspace& workspace = Workspace::Get();
  // Describe reads the widgets, so the watcher is told before they are released.
  if (modal_ && workspace.seat.watcher) workspace.seat.watcher->Closed(Describe(), *result_);
  {
    const Batch unseen(*this);
    CallDestroy();
  }
  Release();
  if (NativeFrame* top = workspace.Top()) top->Publish();
}

void NativeFrame::Release() {
  // Without a panel there is nothing to undo, as when RunModal's guard runs after Open failed
  // before Build.
  if (!panel) return;
  Workspace& workspace = Workspace::Get();
  // Out of the lists first, so that Top below cannot return this frame.
  std::erase(workspace.modal, this);
  std::erase(workspace.tools, this);
  NativeWindow::Release();
  const NativeFrame* top = workspace.Top();
  if (top && top->panel->isVisible()) top->widget().Activate();
  RefreshDisplay();
}

void NativeFrame::Deliver(const MessageQueue::Handler& handler) {
  if (!ended()) {
    ++running_handlers_;
    const auto returned = qScopeGuard([this] { --running_handlers_; });
    handler();
  }
  // A handler may run a nested loop. If an inner handler ends the window, the count drops from 2
  // to 1 and nothing closes; the outer one brings it to 0 and closes. The guard's own scope makes
  // the count drop before this test.
  if (!modal_ && ended() && running_handlers_ == 0) {
    Workspace::Get().queue.Forget(*this);  // Its OnDestroy may pump messages.
    Close();
  }
}

bool NativeFrame::Covered() const {
  const NativeFrame* top = Workspace::Get().Top();
  return modal_ && top && top != this;
}

void NativeFrame::PostEnter() {
  NativeControl* button = DefaultButton();
  for (NativeControl* control : ShownControls()) {
    const bool focused = control->widget == panel->focusWidget();
    // A focused button takes Enter from the default one, provided it can be pressed.
    if (focused && control->kind == Kind::kButton && control->Operable()) button = control;
  }
  if (button) button->window.PostPress(*button);
}

void NativeFrame::PostEscape() {
  PostInput([this] { CallCancel(); });
}

void NativeFrame::PostClose() {
  if (!TakesInput() || !close_enabled_) return;
  PostInput([this] { CallClose(); });
}

NativeControl* NativeFrame::DefaultButton() const {
  for (const auto& control : controls) {
    if (control->style & kDefaultButton && control->Operable()) return control.get();
  }
  return Find(kOk);
}

std::vector<NativeControl*> NativeFrame::ShownControls() const {
  std::vector<NativeControl*> shown;
  for (const NativeWindow* window :
       std::initializer_list<const NativeWindow*>{ActivePage(), this}) {
    if (!window) continue;
    for (const auto& control : window->controls) shown.push_back(control.get());
  }
  return shown;
}

NativeControl* NativeFrame::FindShown(int id) const {
  NativeControl* on_page = ActivePage() ? ActivePage()->Find(id) : nullptr;
  return on_page ? on_page : Find(id);
}

WindowView NativeFrame::Describe() const {
  const Workspace& workspace = Workspace::Get();
  // For a sheet the active page supplies the template id, since the sheet itself has no layout.
  const NativeWindow* content = ActivePage() ? ActivePage() : this;
  WindowView view;
  view.type = type;
  view.serial = serial_;
  view.template_id = content->layout ? content->layout->id : 0;
  view.title = title_;
  view.icon = icon;
  view.enabled = enabled_;
  view.close_enabled = close_enabled_;
  view.wait_cursor = workspace.wait_cursors > 0;
  // Handlers of the modal windows below count too: with A, B and C open in that order, B is
  // working while A's handler runs, but C's doesn't matter. A tool window isn't in this list and
  // has just its own count.
  const auto up_to_this = std::ranges::find(workspace.modal, this);
  view.working = running_handlers_ > 0 ||
                 (up_to_this != workspace.modal.end() &&
                  std::any_of(workspace.modal.begin(), up_to_this, [](const NativeFrame* below) {
                    return below->running_handlers_ > 0;
                  }));
  DescribePages(view);
  const std::vector<NativeControl*> shown = ShownControls();
  view.controls.reserve(shown.size());
  for (const NativeControl* control : shown) view.controls.push_back(control->Describe());
  for (const NativeView* child : workspace.views) {
    if (child->parent() == this || child->parent() == content) child->Describe(view);
  }
  return view;
}

void NativeFrame::Publish() {
  if (batches_ > 0) return;
  RefreshDisplay();
  const Workspace& workspace = Workspace::Get();
  if (!workspace.seat.watcher || workspace.Top() != this) return;
  const WindowView view = Describe();
  std::string summary = view.title + '\n' + std::to_string(view.active_tab) + '\n' + view.Text();
  // Changes that leave title, active tab and text alike aren't reported to the watcher.
  if (summary == published_) return;
  // Stored before the call, so that a Publish from within Shown stops above unless something has
  // changed again.
  published_ = std::move(summary);
  workspace.seat.watcher->Shown(view);
}

}  // namespace ui
