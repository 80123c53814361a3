/*
 * Shows several pages in one frame, either under rows of tabs with OK and Cancel or as a wizard
 * with Back, Next and Finish. Furnish lays the frame out to hold the largest page. Activate turns
 * pages: Leave asks the current page, then Enter hides it and builds the new one on its first
 * visit. `active` holds the index of the page in view and goes back to -1 on Release. Accept and
 * Reject store the result before the open pages hear of it.
 */
#include "platform/ui/qt/native_sheet.h"

#include <algorithm>

#include "platform/ui/qt/look.h"
#include "platform/ui/qt/workspace.h"

namespace ui {
namespace {

// In pixels.
constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kPaneEdge = 3;
constexpr QSize kButtonSize(80, 26);
constexpr int kButtonPitch = kButtonSize.width() + kGap;
// Wide enough for the wizard's row: 258 pixels put Cancel's right edge at 266 and Back's left edge
// at 8, which is the margin.
constexpr QSize kSmallestPage(3 * kButtonPitch, 60);

}  // namespace

NativePage::NativePage(const DialogTemplate& layout)
    : NativeWindow(&layout), tab_text(layout.caption) {}

// Page and sheet may be destroyed in either order: each destructor cuts the link that the other
// would follow.
NativePage::~NativePage() {
  if (sheet) sheet->RemovePage(*this);
}

NativeFrame& NativePage::Frame() { return *sheet; }

void NativePage::SetTitle(const std::string& text) {
  tab_text = text;
  if (sheet) sheet->ShowTabs();
}

NativeSheet::NativeSheet(const std::string& caption) : NativeFrame(nullptr, caption) {
  type = WindowView::Type::kSheet;
}

NativeSheet::~NativeSheet() {
  for (NativePage* page : pages) page->sheet = nullptr;
}

void NativeSheet::AddPage(NativePage& page) {
  // A page belongs to one sheet at a time; adding it again to the same one moves it to the end.
  if (page.sheet) page.sheet->RemovePage(page);
  page.sheet = this;
  pages.push_back(&page);
  ShowTabs();
}

void NativeSheet::RemovePage(NativePage& page) {
  std::erase(pages, &page);
  page.sheet = nullptr;
}

std::vector<QString> NativeSheet::TabTexts() const {
  std::vector<QString> texts;
  for (const NativePage* page : pages) texts.push_back(Literal(page->tab_text));
  return texts;
}

void NativeSheet::ShowTabs() {
  if (!tabs_) return;
  tabs_->SetTabs(TabTexts(), active);
  // A new text may take another row, and the page has to give way.
  const int shift = tabs_->RowsHeight() - tab_row.height();
  if (shift == 0) return;
  tab_row.setHeight(tab_row.height() + shift);
  tabs_->setGeometry(tab_row);
  MoveBelowTabs(shift);
}

void NativeSheet::MoveBelowTabs(int shift) {
  // Only direct children move: a page carries its own controls along. Pages that aren't built yet
  // take their place from page_area, which is shifted too.
  for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child != tabs_ && child->y() > tab_row.y()) child->move(child->x(), child->y() + shift);
  }
  page_area.translate(0, shift);
  panel->setFixedSize(panel->width(), panel->height() + shift);
}

void NativeSheet::Furnish() {
  cancel_pressed_ = false;
  QSize page_size = kSmallestPage;
  for (const NativePage* page : pages) {
    const DialogTemplate& form = *page->layout;
    page_size =
        page_size.expandedTo(UnitsToPixels({0, 0, form.width, form.height}, form.stretch).size());
  }
  wizard() ? FurnishWizard(page_size) : FurnishSheet(page_size);
}

void NativeSheet::FurnishSheet(const QSize& page_size) {
  const int width = page_size.width() + 2 * kPaneEdge;
  tabs_ = new TabRows(panel, width, [this](int index) {
    // Posted, as a page's handlers must not run inside Qt; the sheet may have ended or been
    // covered by the time the notice arrives, hence TakesInput.
    Post([this, index] {
      if (TakesInput()) Activate(index);
      ShowTabs();  // The page may have refused to be left.
    });
  });
  tabs_->SetTabs(TabTexts(), active);
  tab_row = QRect(kMargin, kMargin, width, tabs_->RowsHeight());
  tabs_->setGeometry(tab_row);
  // The current tab stands on the top edge of the pane, which it hides.
  const QRect pane(QPoint(kMargin, tab_row.bottom()), page_size + 2 * QSize(kPaneEdge, kPaneEdge));
  page_area = QRect(pane.topLeft() + QPoint(kPaneEdge, kPaneEdge), page_size);
  (new Canvas(panel, PaintOutline))->setGeometry(pane);
  // The pane was made later and so lies above the tabs until they are raised.
  tabs_->raise();

  const int right = pane.x() + pane.width();
  const int top = pane.y() + pane.height() + kGap;
  AddButton(kOk, "OK", right - kButtonPitch, top);
  AddButton(kCancel, "Cancel", right, top);
  panel->setFixedSize(right + kMargin, top + kButtonSize.height() + kMargin);
}

void NativeSheet::FurnishWizard(const QSize& page_size) {
  page_area = QRect(QPoint(kMargin, kMargin), page_size);
  tab_row = QRect(kMargin, kMargin, page_size.width(), 0);
  const int right = kMargin + page_size.width();
  const int rule = kMargin + page_size.height() + kGap;
  const int top = rule + 2 + kMargin;
  Add({.kind = Kind::kLine}, QRect(kMargin, rule, page_size.width(), 2));
  AddButton(kWizardBack, "< Back", right - kGap - 2 * kButtonPitch, top);
  AddButton(kWizardNext, "Next >", right - kGap - kButtonPitch, top);
  // Next and Finish share one place; SetWizardButtons shows one of them.
  AddButton(kWizardFinish, "Finish", right - kGap - kButtonPitch, top);
  AddButton(kCancel, "Cancel", right, top);
  panel->setFixedSize(right + kMargin, top + kButtonSize.height() + kMargin);
  // Applies buttons chosen before the sheet was open, and looks the controls up, so they must have
  // been added.
  SetWizardButtons(wizard_buttons_);
}

void NativeSheet::AddButton(int id, const std::string& text, int right, int top) {
  Add({.kind = Kind::kButton, .id = id, .text = text},
      QRect(QPoint(right - kButtonSize.width(), top), kButtonSize));
}

void NativeSheet::SetWizardButtons(unsigned buttons) {
  wizard_buttons_ = buttons;
  if (!panel || !wizard()) return;
  QWidget& back = *Find(kWizardBack)->widget;
  QWidget& next = *Find(kWizardNext)->widget;
  QWidget& finish = *Find(kWizardFinish)->widget;
  const QWidget* focus = panel->focusWidget();
  back.setEnabled(buttons & kBackButton);
  next.setEnabled(buttons & kNextButton);
  next.setHidden(buttons & kFinishButton);
  finish.setHidden(!(buttons & kFinishButton));
  // Qt would pass the focus on to Cancel, for the next Enter to press.
  if (focus != panel->focusWidget() || (focus == &next && next.isHidden())) {
    DefaultButton()->widget->setFocus();
  }
}

NativeControl* NativeSheet::DefaultButton() const {
  if (!wizard()) return Find(kOk);
  return Find(wizard_buttons_ & kFinishButton ? kWizardFinish : kWizardNext);
}

void NativeSheet::GiveFirstFocus() {
  if (!ActivePage() || !ActivePage()->FocusFirstControl()) DefaultButton()->widget->setFocus();
}

void NativeSheet::Activate(int index) {
  if (!HasPage(index) || index == active) return;
  if (!panel) {
    first_ = index;
  } else if (!ended() && Leave() && !ended()) {
    Enter(index);
    Workspace::Get().PaintViews();
    Publish();
  }
}

// A page's OnKillActive can refuse or even end the sheet, which is why callers test ended() again
// afterwards. Without an active page nothing stands in the way.
bool NativeSheet::Leave() { return !HasPage(active) || pages[active]->page().OnKillActive(); }

void NativeSheet::Enter(int index) {
  const Batch batch(*this);
  // Whoever walks the tabs by key stays on them; any other focus starts afresh on the new page.
  const bool on_tabs = tabs_ && panel->focusWidget() == tabs_;
  // Moved before the old page is hidden, since Qt would otherwise pass the focus on by itself.
  if (!on_tabs) DefaultButton()->widget->setFocus();
  if (ActivePage()) ActivePage()->panel->hide();
  active = index;
  // Comes before the new page is placed, because another row of tabs shifts page_area.
  ShowTabs();

  NativePage& page = *pages[index];
  bool wants_focus = true;
  if (!page.panel) {
    page.Build(new QWidget(panel));
    page.panel->hide();
    page.panel->setFixedSize(page_area.size());
    page.panel->move(page_area.topLeft());
    wants_focus = page.CallInitDialog();
    // Showing this one as well would lay two pages over each other.
    if (active != index) return;  // It has turned to another page.
  }
  page.panel->show();
  if (wants_focus && !on_tabs) page.FocusFirstControl();
  if (!ended()) page.page().OnSetActive();
}

void NativeSheet::Pressed(int button_id) {
  using Move = PropertyPage::Move;
  PropertyPage* page = HasPage(active) ? &pages[active]->page() : nullptr;
  switch (button_id) {
    case kWizardBack:
      if (page && page->OnWizardBack() == Move::kOnePage) Activate(active - 1);
      break;
    case kWizardNext:
      if (page && page->OnWizardNext() == Move::kOnePage) Activate(active + 1);
      break;
    case kWizardFinish:
      if ((!page || page->OnWizardFinish()) && !cancel_pressed_) End(kWizardFinish);
      break;
    default:
      NativeFrame::Pressed(button_id);
  }
}

bool NativeSheet::TurnPage(const QKeyEvent& press) {
  const bool back = press.key() == Qt::Key_Backtab || press.modifiers() & Qt::ShiftModifier;
  if (!tabs_ || pages.empty() || !(press.modifiers() & Qt::ControlModifier) ||
      (press.key() != Qt::Key_Tab && press.key() != Qt::Key_Backtab)) {
    return false;
  }
  const int count = static_cast<int>(pages.size());
  // Going back adds count - 1, so the remainder is never negative: with 3 pages, 0 goes to 2
  // backwards, and 2 goes to 0 forwards. An `active` of -1 counts as 0.
  tabs_->Choose((std::max(active, 0) + (back ? count - 1 : 1)) % count);
  return true;
}

void NativeSheet::PressCancel() {
  if (!panel) return;
  // Set at once while CallCancel still waits in the queue, so that Accept and the Finish button
  // refuse in between.
  cancel_pressed_ = true;
  Post([this] {
    cancel_pressed_ = false;
    CallCancel();
  });
}

void NativeSheet::Accept() {
  // A page that fails while it is left presses Cancel, and that must not come out as OK.
  if (ended() || !Leave() || ended() || cancel_pressed_) return;
  // The first result stands, so a page that ends the sheet from CallOk can't change it.
  End(kOk);
  for (NativePage* page : OpenPages()) page->CallOk();
}

void NativeSheet::Reject() {
  if (ended()) return;
  End(kCancel);
  for (NativePage* page : OpenPages()) page->CallCancel();
}

void NativeSheet::Quit() {
  CallCancel();
  // Ends the sheet even if CallCancel left it open; otherwise it has no effect.
  End(kCancel);
}

void NativeSheet::CallDestroy() {
  NativeFrame::CallDestroy();
  for (NativePage* page : OpenPages()) page->CallDestroy();
}

void NativeSheet::Release() {
  active = -1;
  tabs_ = nullptr;
  tab_row = page_area = QRect();
  // Pages go first: their panels are children of the sheet's panel and would be destroyed with it.
  for (NativePage* page : pages) page->Release();
  NativeFrame::Release();
}

std::vector<NativePage*> NativeSheet::OpenPages() const {
  // A copy, so that a handler that adds or removes pages doesn't disturb the caller's loop.
  std::vector<NativePage*> open = pages;
  std::erase_if(open, [](const NativePage* page) { return !page->panel; });
  return open;
}

void NativeSheet::DescribePages(WindowView& view) const {
  view.tabs.reserve(pages.size());
  for (const NativePage* page : pages) view.tabs.push_back(page->tab_text);
  view.active_tab = active;
  if (!tabs_) return;
  for (int i = 0; i < tabs_->count(); ++i) {
    // TabRect counts from the corner of the tab rows, the view from the panel's.
    const QRect bounds = tabs_->TabRect(i).translated(tabs_->pos());
    view.tab_bounds.push_back(FromQt(bounds));
    const bool whole = tabs_->geometry().contains(bounds) && panel->rect().contains(bounds);
    if (!whole || !tabs_->TextFits(i)) view.clipped_tabs.push_back(i);
  }
}

}  // namespace ui
