#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace ui {

// The tabs of a sheet, in as many rows as they need so that every one is in view. With more than
// one row each row fills the width, and the row of the current tab lies next to the page; the rows
// turn round to bring it there. A click or an arrow key reports the tab that it chose, which
// becomes the current one until SetTabs says otherwise. A click leaves the keyboard focus on the
// tabs, where the arrow keys walk them.
class TabRows : public QWidget {
 public:
  TabRows(QWidget* parent, int width, std::function<void(int index)> chosen);

  void SetTabs(const std::vector<QString>& texts, int current);
  // The height of all rows; of one where there are no tabs.
  int RowsHeight() const;
  int count() const { return static_cast<int>(tabs_.size()); }
  // In the widget's pixels.
  QRect TabRect(int index) const;
  bool TextFits(int index) const;
  // As a click on the tab does.
  void Choose(int index);

 private:
  struct Tab {
    QString text;
    int natural_width;
    int row = 0;
    int left = 0;
    int width = 0;
  };

  void LayOut();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  std::function<void(int)> chosen_;
  int height_;  // Of a tab.
  std::vector<Tab> tabs_;
  int rows_ = 1;
  int current_ = -1;
};

}  // namespace ui
