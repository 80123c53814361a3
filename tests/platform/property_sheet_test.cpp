/*
 * Checks the order in which a property sheet calls its pages' handlers, and how it lays out its
 * tabs. Each Page writes the handler and its own name to the shared log_, then asks the test's
 * hook, whose answer can hold the sheet on the page. Scripts click tabs and buttons, and looks
 * between them check the active tab. A page's window is made when it is first shown, so a page
 * that was not reached gets no init, ok, cancel or destroy.
 */
#include "platform/ui/property_sheet.h"

#include <memory>
#include <set>

#include "tests/platform/ui_fixture.h"

namespace ui {
namespace {

using namespace action;

const DialogTemplate kPage{136, "Page", 213, 118, {{Kind::kText, 10, {4, 4, 100, 8}}}};
constexpr int kField = 11;
const DialogTemplate kFieldPage{
    137,
    "Field",
    213,
    118,
    {{Kind::kText, 10, {4, 4, 100, 8}}, {Kind::kEditBox, kField, {4, 20, 80, 12}}}};

// Logs its handlers, and runs a test's hook within each.
class Page : public PropertyPage {
 public:
  Page(std::string name, Log& log, const DialogTemplate& layout = kPage)
      : PropertyPage(layout), name_(std::move(name)), log_(log) {}

  // The answer counts for init, enter, leave, next and finish; the other handlers return nothing
  // and drop it.
  std::function<bool(const std::string& handler)> hook = [](const std::string&) { return true; };

 private:
  // Control 10 must exist in every handler, destroy included, so a page's window has to live until
  // its last handler is done.
  bool Note(const std::string& handler) {
    EXPECT_TRUE(Item(10)) << handler;
    log_.push_back(handler + " " + name_);
    return hook(handler);
  }
  // For the handlers that only the active page gets. Others, such as ok and cancel, also reach
  // pages that are not in front.
  bool NoteWhileActive(const std::string& handler) {
    EXPECT_EQ(Sheet()->ActivePage(), this) << handler;
    return Note(handler);
  }

  bool OnInitDialog() override { return NoteWhileActive("init"); }
  bool OnSetActive() override {
    Item(10).SetText(name_);
    return NoteWhileActive("enter");
  }
  bool OnKillActive() override { return NoteWhileActive("leave"); }
  Move OnWizardNext() override { return Note("next") ? Move::kOnePage : Move::kStay; }
  bool OnWizardFinish() override { return Note("finish"); }
  void OnOK() override { Note("ok"); }
  void OnCancel() override { Note("cancel"); }
  void OnDestroy() override { Note("destroy"); }
  void OnTimer(unsigned /*id*/) override { Note("tick"); }

  std::string name_;
  Log& log_;
};

class SheetTest : public UiTest {
 protected:
  SheetTest() {
    for (Page* page : {&a_, &b_, &c_}) sheet_.AddPage(*page);
  }

  static Look ExpectTab(int index) {
    return [index](const WindowView& top) { EXPECT_EQ(top.active_tab, index); };
  }

  Page a_{"a", log_};
  Page b_{"b", log_};
  PropertySheet sheet_{"Sheet"};
  Page c_{"c", log_};  // Goes before its sheet, and the others after it.
};

TEST_F(SheetTest, OkLeavesTheActivePageAndReachesThePagesThatWereShown) {
  script_ = {SelectTab{2}, SelectTab{0}, Press{Key::kEnter}};
  EXPECT_EQ(sheet_.DoModal(), kOk);
  EXPECT_EQ(log_, (Log{"init a", "enter a", "leave a", "init c", "enter c", "leave c", "enter a",
                       "leave a", "ok a", "ok c", "destroy a", "destroy c"}));
  EXPECT_EQ(watched_, (Log{"Sheet: a\n", "Sheet: c\n", "Sheet: a\n", "Sheet closed 1"}));
}

TEST_F(SheetTest, EveryWayToCancelSkipsTheLeavingHandler) {
  // Quit has to be last: it stays in the queue after ending a loop and would close any sheet
  // opened later.
  for (const Action& way :
       std::initializer_list<Action>{Click{kCancel}, Press{Key::kEscape}, Close{}, Quit{}}) {
    log_.clear();
    script_ = {way};
    EXPECT_EQ(sheet_.DoModal(), kCancel);
    EXPECT_EQ(log_, (Log{"init a", "enter a", "cancel a", "destroy a"}));
  }
}

TEST_F(SheetTest, APageMayRefuseToBeLeft) {
  int refusals = 2;
  // The count falls at each leave: 2 and 1 refuse, 0 lets go. The first refusal holds a tab change
  // and the second the OK button, so the sheet stays open and the third attempt succeeds.
  a_.hook = [&](const std::string& handler) { return handler != "leave" || refusals-- <= 0; };
  script_ = {SelectTab{1}, ExpectTab(0), Click{kOk},    ExpectTab(0),
             SelectTab{1}, ExpectTab(1), Click{kCancel}};
  EXPECT_EQ(sheet_.DoModal(), kCancel);
}

TEST_F(SheetTest, AnyHandlerMayShowAnErrorAndCancel) {
  const std::pair<std::string, std::deque<Step>> cases[] = {
      {"init", {}}, {"enter", {}}, {"tick", {Wait{}}}, {"leave", {Click{kOk}}}};
  for (const auto& [failing, steps] : cases) {
    for (const bool cancel_first : {false, true}) {
      a_.hook = [&, failing = failing](const std::string& handler) {
        if (handler == "init") a_.SetTimer(1, 350);
        if (handler != failing) return true;
        // The cancel is carried out when messages are next read. Pressed before the box in init,
        // it is read there and the page is never entered; pressed after the box, it is read only
        // once the page has been entered.
        if (cancel_first) sheet_.PressCancel();
        a_.ShowMessage("Read error");
        if (!cancel_first) sheet_.PressCancel();
        // Makes the 350 timer overdue, and yet no tick may come between the handler and the
        // cancel.
        sys::Sleep(1000);
        return true;
      };
      log_.clear();
      script_ = steps;
      // Answers the error box, not the sheet.
      script_.push_back(Click{kOk});
      EXPECT_EQ(sheet_.DoModal(), kCancel) << failing;
      EXPECT_THAT(
          Log(log_.end() - 3, log_.end()),
          testing::ElementsAre(failing == "init" && !cancel_first ? "enter a" : failing + " a",
                               "cancel a", "destroy a"));
    }
  }
}

TEST_F(SheetTest, AWizardMovesStaysJumpsAndFinishes) {
  int presses = 0;
  a_.hook = [&](const std::string& handler) {
    if (handler == "enter") sheet_.SetWizardButtons(kNextButton);
    // Next works normally the first time. The second time the hook jumps to page 2 itself and
    // answers false, so that the sheet does not also move on by one page.
    if (handler != "next" || ++presses == 1) return true;
    sheet_.SetActivePage(2);
    return false;
  };
  b_.hook = [&](const std::string& handler) {
    if (handler == "enter") sheet_.SetWizardButtons(kBackButton | kNextButton);
    return handler != "next";
  };
  c_.hook = [&](const std::string& handler) {
    if (handler == "enter") sheet_.SetWizardButtons(kFinishButton);
    return true;
  };
  sheet_.SetWizardMode();
  // Buttons that a page has not enabled do nothing: Finish on a, and Back and Next on c. Next on b
  // is refused, hence tab 1. Enter presses Next on a and Finish on c.
  script_ = {Click{kWizardFinish}, Click{kWizardNext}, Click{kWizardNext}, ExpectTab(1),
             Click{kWizardBack},   Press{Key::kEnter}, Click{kWizardBack}, Click{kWizardNext},
             ExpectTab(2),         Press{Key::kEnter}};

  EXPECT_EQ(sheet_.DoModal(), kWizardFinish);
  EXPECT_EQ(log_, (Log{"init a", "enter a", "next a", "leave a", "init b", "enter b", "next b",
                       "leave b", "enter a", "next a", "leave a", "init c", "enter c", "finish c",
                       "destroy a", "destroy b", "destroy c"}));
}

// Every tab is wholly in view, none over another, and the active one in the row next to the page.
void ExpectAllTabsInView(const WindowView& top, const Rect& page) {
  // A mismatch ends this helper here, since the code below uses one index for both lists.
  ASSERT_EQ(top.tab_bounds.size(), top.tabs.size());
  EXPECT_THAT(top.clipped_tabs, testing::IsEmpty());
  const Rect& active = top.tab_bounds.at(top.active_tab);
  EXPECT_EQ(active.bottom(), page.y - 2) << top.tabs.at(top.active_tab);
  for (std::size_t i = 0; i < top.tab_bounds.size(); ++i) {
    const Rect& tab = top.tab_bounds[i];
    EXPECT_LE(tab.bottom(), active.bottom());
    for (std::size_t j = 0; j < i; ++j) {
      const Rect& other = top.tab_bounds[j];
      // Rows may overlap by up to 2: a tab ending at 22 is apart from one starting at 20, but not
      // from one starting at 19. Side by side, no overlap is allowed.
      const bool apart = tab.right() <= other.x || other.right() <= tab.x ||
                         tab.bottom() <= other.y + 2 || other.bottom() <= tab.y + 2;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
}

// Round the ends, from a page's field as from the buttons, and through the handlers that may
// refuse.
TEST_F(SheetTest, CtrlTabTurnsThePagesAsAClickOnTheirTabsDoes) {
  Page field("field", log_, kFieldPage);
  sheet_.AddPage(field);
  const Press next{Key::kTab, kNoId, /*shift=*/false, /*control=*/true};
  const Press previous{Key::kTab, kNoId, /*shift=*/true, /*control=*/true};
  int refusals = 1;
  c_.hook = [&](const std::string& handler) { return handler != "leave" || refusals-- <= 0; };
  const Look typing = [](const WindowView& top) { EXPECT_TRUE(top.Item(kField).focused); };
  // With four pages, previous goes from 0 to 3 and next from 3 to 0. The first attempt to leave c
  // is refused, so tab 2 is seen twice before 3.
  script_ = {previous, ExpectTab(3), typing,   next,         ExpectTab(0),  next,
             next,     ExpectTab(2), next,     ExpectTab(2), next,          ExpectTab(3),
             typing,   previous,     previous, ExpectTab(1), Click{kCancel}};
  EXPECT_EQ(sheet_.DoModal(), kCancel);
  EXPECT_EQ(log_, (Log{"init a",      "enter a",     "leave a",      "init field",   "enter field",
                       "leave field", "enter a",     "leave a",      "init b",       "enter b",
                       "leave b",     "init c",      "enter c",      "leave c",      "leave c",
                       "enter field", "leave field", "enter c",      "leave c",      "enter b",
                       "cancel a",    "cancel b",    "cancel c",     "cancel field", "destroy a",
                       "destroy b",   "destroy c",   "destroy field"}));
}

// Whoever clicks a tab may go on with the arrow keys, or with Tab into the page.
TEST_F(SheetTest, AClickOnATabLeavesTheFocusOnTheTabs) {
  const Look nothing_else_focused = [](const WindowView& top) {
    // The tabs are not among the controls, so a count of 0 leaves the focus to them, and the arrow
    // keys that follow turn the pages.
    EXPECT_EQ(std::ranges::count(top.controls, true, &ControlView::focused), 0);
  };
  script_ = {SelectTab{1},         nothing_else_focused, Press{Key::kRight}, ExpectTab(2),
             nothing_else_focused, Press{Key::kLeft},    Press{Key::kLeft},  ExpectTab(0),
             SelectTab{2},         ExpectTab(2),         Press{Key::kLeft},  ExpectTab(1),
             Click{kCancel}};
  EXPECT_EQ(sheet_.DoModal(), kCancel);
}

TEST_F(SheetTest, TabsThatDoNotFitOneRowAreStackedAllInView) {
  // A deque, because the sheet keeps using the pages added earlier and emplace_back must not move
  // them.
  std::deque<Page> more;
  while (sheet_.PageCount() < 33) sheet_.AddPage(more.emplace_back("more", log_));
  const auto all_in_view = [this](const WindowView& top) {
    ExpectAllTabsInView(top, sheet_.PageRect());
    std::set<int> rows;
    for (const Rect& tab : top.tab_bounds) rows.insert(tab.y);
    EXPECT_GE(rows.size(), 3u);
  };
  for (int tab = 32; tab >= 0; tab -= 4)
    script_.insert(script_.end(), {SelectTab{tab}, ExpectTab(tab), all_in_view});
  for (int tab = 1; tab <= 32; ++tab)
    script_.insert(script_.end(), {SelectTab{tab}, ExpectTab(tab), all_in_view});
  script_.push_back(Click{kOk});
  EXPECT_EQ(sheet_.DoModal(), kOk);
}

TEST_F(SheetTest, ATabTextThatChangesTheRowsMovesThePageAndTheButtons) {
  Rect page;
  Rect ok;
  int height = 0;
  const Look before = [&](const WindowView& top) {
    // Measured before the texts grow; the turn that SelectTab takes gives the next look a view of
    // the new layout.
    page = sheet_.PageRect();
    ok = top.Item(kOk).bounds;
    height = sheet_.ClientRect().height;
    for (int i = 0; i < 3; ++i) sheet_.SetTabText(i, std::string(30, 'W'));
  };
  const Look after = [&](const WindowView& top) {
    const int shift = sheet_.PageRect().y - page.y;
    EXPECT_GT(shift, 0);
    EXPECT_EQ(top.Item(kOk).bounds.y, ok.y + shift);
    EXPECT_EQ(sheet_.ClientRect().height, height + shift);
    EXPECT_EQ(sheet_.TabRowRect().bottom(), sheet_.PageRect().y - 2);
    ExpectAllTabsInView(top, sheet_.PageRect());
    // Too wide for a whole row, so this tab alone is clipped.
    sheet_.SetTabText(1, std::string(200, 'W'));
  };
  const Look too_long = [&](const WindowView& top) {
    EXPECT_THAT(top.clipped_tabs, testing::ElementsAre(1));
  };
  script_ = {before, SelectTab{2}, after, SelectTab{0}, too_long, Click{kCancel}};
  EXPECT_EQ(sheet_.DoModal(), kCancel);
}

TEST_F(SheetTest, OpensWithoutPagesAndTakesThoseOfASheetThatIsGone) {
  Page page("page", log_);
  auto first = std::make_unique<PropertySheet>("First");
  first->AddPage(page);
  first.reset();
  EXPECT_EQ(page.Sheet(), nullptr);

  PropertySheet second("Second");
  // The script serves two runs: up to the first OK the sheet has no page and its active tab is -1,
  // and after it the added page is tab 0.
  script_ = {[&](auto&) { EXPECT_FALSE(second.PageRect().empty() || second.TabRowRect().empty()); },
             ExpectTab(-1), Click{kOk}, ExpectTab(0), Click{kOk}};
  EXPECT_EQ(second.DoModal(), kOk);
  second.AddPage(page);
  EXPECT_EQ(second.DoModal(), kOk);
}

}  // namespace
}  // namespace ui
