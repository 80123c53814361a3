/*
 * Sizes a message box to its text, runs it modally and returns the id of the button that ended it.
 * ShowMessage settles the caption and has Layout turn measured text into a dialog template, which
 * MessageBox then runs as an ordinary Dialog. Answers ties the two together: its order is the
 * order of the buttons, and its last entry is the result when the box ends without a click. The
 * layout is in dialog units, so pixel measurements are converted first.
 */
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_frame.h"
#include "platform/ui/qt/workspace.h"

namespace ui {
namespace {

// In dialog units.
constexpr int kMargin = 8;
constexpr int kGap = 4;
constexpr int kIconSize = 16;
constexpr int kLongestLine = 260;
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 13;
constexpr int kTitleBarButtons = 40;

struct Answer {
  int id;
  const char* text;
};

// The declining answer must stay last, because MessageBox takes its quit result from the back:
// kOk, kCancel or kNo.
std::vector<Answer> Answers(Buttons buttons) {
  if (buttons == Buttons::kYesNo) return {{kYes, "Yes"}, {kNo, "No"}};
  if (buttons == Buttons::kOkCancel) return {{kOk, "OK"}, {kCancel, "Cancel"}};
  return {{kOk, "OK"}};
}

DialogTemplate Layout(const std::string& text, const std::string& caption, Buttons buttons,
                      Icon icon) {
  const int longest = UnitsToPixels({0, 0, kLongestLine, 0}, 1.0).width();
  const QSize size = PixelsToUnits(WrappedSize(DialogFont(/*bold=*/false), text, longest));
  const QSize title = PixelsToUnits(WrappedSize(DialogFont(/*bold=*/true), caption, longest));
  // The text starts at 8 without an icon, and at 16 + 2 * 8 = 32 beside one.
  const int left = icon == Icon::kNone ? kMargin : kIconSize + 2 * kMargin;
  const int body = std::max(size.height(), kIconSize);
  // Text lower than the icon is centred on it: 8 units of text in a body of 16 start at 8 + 4 =
  // 12. Higher text sets the body itself and starts at the margin.
  const Rect words{left, kMargin + (body - size.height()) / 2, size.width() + 1, size.height()};
  const std::vector<Answer> answers = Answers(buttons);
  // Two buttons take 2 * 44 - 4 = 84, so with its margins such a box is at least 100 wide.
  const int row = static_cast<int>(answers.size()) * (kButtonWidth + kGap) - kGap;

  DialogTemplate layout;
  layout.caption = caption;
  layout.width =
      std::max({words.right() + kMargin, row + 2 * kMargin, title.width() + kTitleBarButtons});
  layout.height = body + kButtonHeight + 3 * kMargin;
  layout.controls.push_back({Kind::kText, WindowView::kMessageText, words, text});
  Rect place{(layout.width - row) / 2, body + 2 * kMargin, kButtonWidth, kButtonHeight};
  for (const Answer& answer : answers) {
    layout.controls.push_back({Kind::kButton, answer.id, place, answer.text, kDefaultButton});
    place.x += kButtonWidth + kGap;
  }
  return layout;
}

void PaintIcon(Icon icon, QPainter& painter, const QRect& area) {
  // Without this return, kNone would end up with the warning picture, as kExclamation does below.
  if (icon == Icon::kNone) return;
  const auto picture = icon == Icon::kStop       ? QStyle::SP_MessageBoxCritical
                       : icon == Icon::kQuestion ? QStyle::SP_MessageBoxQuestion
                                                 : QStyle::SP_MessageBoxWarning;
  QApplication::style()->standardIcon(picture).paint(&painter, area);
}

class MessageBox : public Dialog {
 public:
  MessageBox(const DialogTemplate& layout, Buttons buttons, Icon icon)
      : Dialog(layout), frame_(native().Frame()), yes_or_no_(buttons == Buttons::kYesNo) {
    frame_.type = WindowView::Type::kMessageBox;
    frame_.icon = icon;
    frame_.quit_result = Answers(buttons).back().id;
  }

 private:
  bool OnInitDialog() override {
    auto* icon = new Canvas(frame_.panel, std::bind_front(PaintIcon, frame_.icon));
    // The factor 1.0 equals the stretch that Layout leaves at its default, so the icon keeps to
    // the space left of the text.
    icon->setGeometry(UnitsToPixels({kMargin, kMargin, kIconSize, kIconSize}, 1.0));
    EnableClose(!yes_or_no_);
    return true;
  }

  void OnClicked(int id) override { EndDialog(id); }

  void OnCancel() override {
    // With a single OK button the quit result is kOk, so cancelling such a box still reports kOk.
    if (!yes_or_no_) EndDialog(frame_.quit_result);
  }

  NativeFrame& frame_;
  bool yes_or_no_;
};

}  // namespace

int ShowMessage(const std::string& text, const std::string& caption, Buttons buttons, Icon icon) {
  const Workspace& workspace = Workspace::Get();
  workspace.RequireDesktop();
  const DialogTemplate layout =
      Layout(text, caption.empty() ? workspace.seat.application_title : caption, buttons, icon);
  return MessageBox(layout, buttons, icon).DoModal();
}

}  // namespace ui
