#pragma once

#include <string>
#include <vector>

#include "platform/ui/property_sheet.h"
#include "platform/ui/qt/native_frame.h"
#include "platform/ui/qt/tab_rows.h"

namespace ui {

struct NativeSheet;

// A page and its sheet know each other until either goes.
struct NativePage : NativeWindow {
  explicit NativePage(const DialogTemplate& layout);
  ~NativePage() override;

  PropertyPage& page() const { return static_cast<PropertyPage&>(*owner); }
  NativeFrame& Frame() override;
  // The title of a page is the text of its tab.
  void SetTitle(const std::string& text) override;
  void Enable(bool enabled) override { panel->setEnabled(enabled); }

  NativeSheet* sheet = nullptr;
  std::string tab_text;
};

// Everything on it has a fixed place, which resizing leaves alone.
struct NativeSheet : NativeFrame {
  explicit NativeSheet(const std::string& caption);
  ~NativeSheet() override;

  void AddPage(NativePage& page);
  void RemovePage(NativePage& page);
  bool HasPage(int index) const { return index >= 0 && index < std::ssize(pages); }
  void ShowTabs();

  void Activate(int index);
  void ActivateFirst() { Activate(first_); }
  void SetWizardButtons(unsigned buttons);
  void PressCancel();
  void Accept();
  void Reject();

  // Null while the sheet is closed, and in a wizard.
  TabRows* tabs() const { return tabs_; }

  void CallDestroy() override;
  void Release() override;

  std::vector<NativePage*> pages;
  int active = -1;
  QRect tab_row;
  QRect page_area;

 private:
  void Furnish() override;
  void GiveFirstFocus() override;
  NativeWindow* ActivePage() const override { return HasPage(active) ? pages[active] : nullptr; }
  NativeControl* DefaultButton() const override;
  void DescribePages(WindowView& view) const override;
  void Quit() override;
  void Pressed(int button_id) override;
  // Ctrl+Tab and Ctrl+Shift+Tab choose the next and the previous tab, round the end.
  bool TurnPage(const QKeyEvent& press) override;

  bool wizard() const { return type == WindowView::Type::kWizard; }
  void FurnishSheet(const QSize& page_size);
  void FurnishWizard(const QSize& page_size);
  void AddButton(int id, const std::string& text, int right, int top);
  // Moves all that lies below the tabs, and the bottom of the window, by `shift` pixels.
  void MoveBelowTabs(int shift);
  void Enter(int index);
  // Returns whether the active page, if there is one, lets itself be left.
  bool Leave();
  std::vector<NativePage*> OpenPages() const;
  std::vector<QString> TabTexts() const;

  TabRows* tabs_ = nullptr;
  int first_ = 0;
  unsigned wizard_buttons_ = kBackButton | kNextButton;
  bool cancel_pressed_ = false;
};

}  // namespace ui
