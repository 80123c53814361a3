#include "platform/ui/qt/tab_rows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>
#include <algorithm>
#include <utility>

namespace ui {
namespace {

// Where a row of unselected tabs overlaps the one in front of it: the selected tab rises by as much
// above its neighbours.
constexpr int kRise = 2;

QStyleOptionTab TabOption(const QWidget& widget, const QString& text) {
  QStyleOptionTab option;
  option.initFrom(&widget);
  option.state &= ~QStyle::State_HasFocus;
  option.shape = QTabBar::RoundedNorth;
  option.text = text;
  return option;
}

// As a tab bar of the same style measures its tabs.
QSize NaturalSize(const QWidget& widget, const QString& text) {
  const QStyleOptionTab option = TabOption(widget, text);
  const QStyle& style = *widget.style();
  const QFontMetrics metrics = widget.fontMetrics();
  const QSize content(
      metrics.size(Qt::TextShowMnemonic, text).width() +
          style.pixelMetric(QStyle::PM_TabBarTabHSpace, &option, &widget),
      metrics.height() + style.pixelMetric(QStyle::PM_TabBarTabVSpace, &option, &widget));
  return style.sizeFromContents(QStyle::CT_TabBarTab, &option, content, &widget);
}

}  // namespace

TabRows::TabRows(QWidget* parent, int width, std::function<void(int index)> chosen)
    : QWidget(parent), chosen_(std::move(chosen)), height_(NaturalSize(*this, "X").height()) {
  setFocusPolicy(Qt::StrongFocus);
  setGeometry(0, 0, width, RowsHeight());
}

void TabRows::SetTabs(const std::vector<QString>& texts, int current) {
  const bool same = std::ranges::equal(texts, tabs_, {}, {}, &Tab::text);
  if (!same) {
    tabs_.clear();
    for (const QString& text : texts) tabs_.push_back({text, NaturalSize(*this, text).width()});
  }
  if (same && current == current_) return;
  current_ = current;
  LayOut();
}

int TabRows::RowsHeight() const { return height_ + (rows_ - 1) * (height_ - kRise); }

// Fills the rows in order; a row holds at least one tab, however wide.
void TabRows::LayOut() {
  const int room = width();
  rows_ = 1;
  int used = 0;
  std::vector<int> row_ends;
  for (int i = 0; i < count(); ++i) {
    Tab& tab = tabs_[i];
    if (used > 0 && used + tab.natural_width > room) {
      row_ends.push_back(i);
      ++rows_;
      used = 0;
    }
    tab.row = rows_ - 1;
    tab.left = used;
    tab.width = std::min(tab.natural_width, room);
    used += tab.width;
  }
  row_ends.push_back(count());
  if (rows_ > 1) {
    int first = 0;
    for (const int end : row_ends) {
      int spare = room - (tabs_[end - 1].left + tabs_[end - 1].width);
      for (int i = first, shift = 0; i < end; ++i) {
        const int share = spare / (end - i);
        spare -= share;
        tabs_[i].left += shift;
        tabs_[i].width += share;
        shift += share;
      }
      first = end;
    }
  }
  update();
}

QRect TabRows::TabRect(int index) const {
  if (index < 0 || index >= count()) return {};
  const Tab& tab = tabs_[index];
  const int current_row = current_ >= 0 && current_ < count() ? tabs_[current_].row : 0;
  const int from_front = (tab.row - current_row + rows_) % rows_;
  const int pitch = height_ - kRise;
  return {tab.left, (rows_ - 1 - from_front) * pitch, tab.width, height_};
}

bool TabRows::TextFits(int index) const {
  return index >= 0 && index < count() && tabs_[index].natural_width <= tabs_[index].width;
}

void TabRows::Choose(int index) {
  current_ = index;
  LayOut();
  chosen_(index);
}

void TabRows::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // From the back row to the front, and the current tab last, above its neighbours.
  std::vector<int> order(tabs_.size());
  for (int i = 0; i < count(); ++i) order[i] = i;
  std::ranges::stable_sort(order, [this](int a, int b) {
    const auto key = [this](int i) { return std::pair(i == current_, TabRect(i).y()); };
    return key(a) < key(b);
  });
  for (const int i : order) {
    const Tab& tab = tabs_[i];
    QStyleOptionTab option = TabOption(*this, tab.text);
    option.rect = TabRect(i);
    const bool first = i == 0 || tabs_[i - 1].row != tab.row;
    const bool last = i + 1 == count() || tabs_[i + 1].row != tab.row;
    option.position = first && last ? QStyleOptionTab::OnlyOneTab
                      : first       ? QStyleOptionTab::Beginning
                      : last        ? QStyleOptionTab::End
                                    : QStyleOptionTab::Middle;
    if (!last && i + 1 == current_) option.selectedPosition = QStyleOptionTab::NextIsSelected;
    if (!first && i - 1 == current_) option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    if (i == current_) {
      option.state |= QStyle::State_Selected;
      if (hasFocus()) option.state |= QStyle::State_HasFocus;
    }
    style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    // As a tab bar does, around the text: the style draws no focus of its own on a tab.
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.rect =
          style()->subElementRect(QStyle::SE_TabBarTabText, &option, this).adjusted(-3, 0, 3, 0);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
  }
}

void TabRows::focusInEvent(QFocusEvent* /*event*/) { update(); }

void TabRows::focusOutEvent(QFocusEvent* /*event*/) { update(); }

void TabRows::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);  // Also where the click comes from no mouse.
  // The current tab is drawn above the others, and takes the click where they overlap.
  if (TabRect(current_).contains(at)) return;
  for (int i = 0; i < count(); ++i) {
    if (TabRect(i).contains(at)) {
      Choose(i);
      return;
    }
  }
}

void TabRows::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Left && current_ > 0) {
    Choose(current_ - 1);
  } else if (event->key() == Qt::Key_Right && current_ + 1 < count()) {
    Choose(current_ + 1);
  } else {
    event->ignore();
  }
}

}  // namespace ui
