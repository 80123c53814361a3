/*
 * Gives pages and sheets their public interface, while the work is done by the NativePage and
 * NativeSheet that their constructors create. Calls on a sheet go through Native() to its
 * NativeSheet, which holds the pages, the active index and the areas. The page handlers here only
 * supply the default data transfer on entering and leaving.
 */
#include "platform/ui/property_sheet.h"

#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_sheet.h"

namespace ui {
namespace {

// The unchecked cast holds because the constructor hands Window a NativePage; the sheet's overload
// relies on its own constructor likewise.
NativePage& Native(const PropertyPage& page) { return static_cast<NativePage&>(page.native()); }

NativeSheet& Native(const PropertySheet& sheet) {
  return static_cast<NativeSheet&>(sheet.native());
}

}  // namespace

PropertyPage::PropertyPage(const DialogTemplate& layout)
    : Window(std::make_unique<NativePage>(layout)) {}

PropertySheet* PropertyPage::Sheet() const {
  const NativeSheet* sheet = Native(*this).sheet;
  return sheet ? static_cast<PropertySheet*>(sheet->owner) : nullptr;
}

bool PropertyPage::OnSetActive() {
  UpdateData(Transfer::kToControls);
  return true;
}

bool PropertyPage::OnKillActive() {
  UpdateData(Transfer::kFromControls);
  return true;
}

PropertySheet::PropertySheet(const std::string& caption, Window* /*parent*/)
    : Window(std::make_unique<NativeSheet>(caption)) {}

PropertySheet::~PropertySheet() = default;

void PropertySheet::AddPage(PropertyPage& page) { Native(*this).AddPage(Native(page)); }

void PropertySheet::SetWizardMode() {
  // The type is fixed once the window is open; a later call changes nothing.
  if (!IsOpen()) Native(*this).type = WindowView::Type::kWizard;
}

int PropertySheet::DoModal() { return Native(*this).RunModal(); }

int PropertySheet::PageCount() const { return static_cast<int>(Native(*this).pages.size()); }

PropertyPage& PropertySheet::Page(int index) const { return Native(*this).pages.at(index)->page(); }

int PropertySheet::ActiveIndex() const { return Native(*this).active; }

PropertyPage* PropertySheet::ActivePage() const {
  // The index is -1 while no page is active, and Page would throw on it.
  return ActiveIndex() < 0 ? nullptr : &Page(ActiveIndex());
}

void PropertySheet::SetActivePage(int index) { Native(*this).Activate(index); }

void PropertySheet::PressCancel() { Native(*this).PressCancel(); }

void PropertySheet::SetWizardButtons(unsigned buttons) { Native(*this).SetWizardButtons(buttons); }

void PropertySheet::SetTabText(int index, const std::string& text) {
  // A tab's text is its page's title. The test makes an unknown index a no-op, where Page would
  // throw.
  if (Native(*this).HasPage(index)) Page(index).SetTitle(text);
}

Rect PropertySheet::TabRowRect() const { return FromQt(Native(*this).tab_row); }

Rect PropertySheet::PageRect() const { return FromQt(Native(*this).page_area); }

bool PropertySheet::OnInitDialog() {
  // The first page is entered before the base class's initialisation runs, so an override that
  // calls this one first finds a page active afterwards, if the sheet has any.
  Native(*this).ActivateFirst();
  return Window::OnInitDialog();
}

void PropertySheet::OnOK() { Native(*this).Accept(); }

void PropertySheet::OnCancel() { Native(*this).Reject(); }

}  // namespace ui
