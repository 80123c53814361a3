#pragma once

#include <QKeyEvent>
#include <optional>
#include <string>

#include "platform/ui/desktop.h"
#include "platform/ui/qt/native_window.h"

namespace ui {

class FrameWidget;

// A top-level window: a dialog or a message box, and the base of a sheet.
struct NativeFrame : NativeWindow {
  NativeFrame(const DialogTemplate* layout, std::string title);

  NativeFrame& Frame() override { return *this; }
  void SetTitle(const std::string& text) override;
  void Enable(bool enabled) override;
  void EnableClose(bool enabled);
  void Center();

  int RunModal();
  void OpenBeside();
  // The first result counts. From then on the window and its pages get no more messages.
  void End(int result);
  bool ended() const { return result_.has_value(); }
  void Release() override;

  // Runs the handler of a message for this window or one of its pages.
  void Deliver(const MessageQueue::Handler& handler);
  // Whether it is modal and another modal window stands above it.
  bool Covered() const;
  bool TakesInput() const { return enabled_ && !ended() && !Covered(); }
  void PostEnter();
  void PostEscape();
  void PostClose();
  // Whether the key turns a sheet's page; if so, it has been posted.
  virtual bool TurnPage(const QKeyEvent& /*press*/) { return false; }

  // Among the controls that the user has before them: the active page's, then the frame's.
  NativeControl* FindShown(int id) const;
  WindowView Describe() const;

  // Lets the display and the watcher see what has changed, unless a Batch is under way.
  void Publish();

  // Makes the changes of a scope one, for the caller to publish afterwards.
  class Batch {
   public:
    explicit Batch(NativeFrame& frame) : frame_(frame) { ++frame_.batches_; }
    ~Batch() { --frame_.batches_; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    NativeFrame& frame_;
  };

  WindowView::Type type = WindowView::Type::kDialog;
  Icon icon = Icon::kNone;
  int quit_result = kCancel;
  bool takes_step_keys = false;

 protected:
  // Adds what no template describes.
  virtual void Furnish() {}
  virtual void GiveFirstFocus() { FocusFirstControl(); }
  virtual NativeWindow* ActivePage() const { return nullptr; }
  virtual NativeControl* DefaultButton() const;
  virtual void DescribePages(WindowView& /*view*/) const {}
  virtual void Quit() { End(quit_result); }

 private:
  FrameWidget& widget() const;
  void Open(bool modal);
  void BecomeModal();
  void Loop();
  void Close();
  std::vector<NativeControl*> ShownControls() const;

  std::string title_;
  bool modal_ = true;
  bool enabled_ = true;
  bool close_enabled_ = true;
  int serial_ = 0;
  std::optional<int> result_;
  int running_handlers_ = 0;
  int batches_ = 0;
  std::string published_;  // What the watcher was last told, in short.
};

}  // namespace ui
