#pragma once

#include <string>

#include "platform/ui/window.h"

namespace ui {

class PropertySheet;

// One page of a sheet or a wizard.
//
// Its window is made when it first becomes active, after the previous page has been left:
// OnInitDialog, then OnSetActive. The sheet's OK leaves the active page (OnKillActive) and its
// Cancel does not; either then reaches OnOK or OnCancel of every page that was shown, and their
// windows are destroyed after that. Any handler may show a message box or press Cancel.
class PropertyPage : public Window {
 public:
  // The template must outlive the page. Its caption is the tab's first text.
  explicit PropertyPage(const DialogTemplate& layout);

  // Null while the page is in no sheet.
  PropertySheet* Sheet() const;

 protected:
  enum class Move { kOnePage, kStay };

  // The default sends the data to the controls. The page is entered whatever it returns.
  virtual bool OnSetActive();
  // The default takes the data from the controls. Returning false keeps the page active.
  virtual bool OnKillActive();
  virtual Move OnWizardBack() { return Move::kOnePage; }
  virtual Move OnWizardNext() { return Move::kOnePage; }
  // Returning true ends the wizard with kWizardFinish. The page is not left first.
  virtual bool OnWizardFinish() { return true; }

 private:
  friend struct NativeSheet;
};

enum WizardButton : unsigned { kBackButton = 1, kNextButton = 2, kFinishButton = 4 };

// Pages under their tabs with OK and Cancel beneath, and no Apply; or a wizard, which has no tabs,
// and Back, Next or Finish, and Cancel. The buttons are the items kOk, kCancel, kWizardBack,
// kWizardNext and kWizardFinish. The page area fits the largest page. Tabs that do not fit one row
// take more, all in view, and the row of the active tab lies next to the page; where a new tab text
// changes the number of rows, everything below the tabs moves and the window grows or shrinks. A
// sheet without pages opens and closes like any other.
class PropertySheet : public Window {
 public:
  explicit PropertySheet(const std::string& caption, Window* parent = nullptr);
  ~PropertySheet() override;

  // The page is not owned, and must outlive the modal run.
  void AddPage(PropertyPage& page);
  void SetWizardMode();
  // Returns kOk, kCancel or kWizardFinish. A quit message acts as Cancel.
  int DoModal();

  int PageCount() const;
  PropertyPage& Page(int index) const;
  // -1 and null while no page is active. A page is the active one within its own OnInitDialog,
  // OnSetActive and OnKillActive.
  int ActiveIndex() const;
  PropertyPage* ActivePage() const;
  // Leaves the active page and enters this one before it returns.
  void SetActivePage(int index);
  // Posts a press of the Cancel button. No timer fires before it is handled, and it prevails over
  // an OK or Finish whose handler pressed it.
  void PressCancel();
  // WizardButton flags, which last until they are set again. Finish takes the place of Next.
  void SetWizardButtons(unsigned buttons);

  void SetTabText(int index, const std::string& text);
  // In pixels of the client area, the first around all rows of tabs. Both exist even without pages.
  Rect TabRowRect() const;
  Rect PageRect() const;

 protected:
  // The default makes the first page active.
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
};

}  // namespace ui
