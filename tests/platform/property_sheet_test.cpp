#include "platform/ui/property_sheet.h"

#include <memory>

#include "tests/platform/ui_fixture.h"

namespace ui {
namespace {

using namespace action;

const DialogTemplate kPage{136, "Page", 213, 118, {{Kind::kText, 10, {4, 4, 100, 8}}}};

// Logs its handlers, and runs a test's hook within each.
class Page : public PropertyPage {
 public:
  Page(std::string name, Log& log) : PropertyPage(kPage), name_(std::move(name)), log_(log) {}

  std::function<bool(const std::string& handler)> hook = [](const std::string&) { return true; };

 private:
  bool Note(const std::string& handler) {
    EXPECT_TRUE(Item(10)) << handler;
    log_.push_back(handler + " " + name_);
    return hook(handler);
  }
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
        if (cancel_first) sheet_.PressCancel();
        a_.ShowMessage("Read error");
        if (!cancel_first) sheet_.PressCancel();
        sys::Sleep(1000);
        return true;
      };
      log_.clear();
      script_ = steps;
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
  script_ = {Click{kWizardFinish}, Click{kWizardNext}, Click{kWizardNext}, ExpectTab(1),
             Click{kWizardBack},   Press{Key::kEnter}, Click{kWizardBack}, Click{kWizardNext},
             ExpectTab(2),         Press{Key::kEnter}};

  EXPECT_EQ(sheet_.DoModal(), kWizardFinish);
  EXPECT_EQ(log_, (Log{"init a", "enter a", "next a", "leave a", "init b", "enter b", "next b",
                       "leave b", "enter a", "next a", "leave a", "init c", "enter c", "finish c",
                       "destroy a", "destroy b", "destroy c"}));
}

TEST_F(SheetTest, TabsBeyondTheEndOfTheRowCanBeReached) {
  std::deque<Page> more;
  while (sheet_.PageCount() < 33) sheet_.AddPage(more.emplace_back("more", log_));
  for (int tab = 32; tab >= 0; tab -= 4)
    script_.insert(script_.end(), {SelectTab{tab}, ExpectTab(tab)});
  for (int tab = 1; tab <= 32; ++tab)
    script_.insert(script_.end(), {SelectTab{tab}, ExpectTab(tab)});
  script_.push_back(Click{kOk});
  EXPECT_EQ(sheet_.DoModal(), kOk);
}

TEST_F(SheetTest, OpensWithoutPagesAndTakesThoseOfASheetThatIsGone) {
  Page page("page", log_);
  auto first = std::make_unique<PropertySheet>("First");
  first->AddPage(page);
  first.reset();
  EXPECT_EQ(page.Sheet(), nullptr);

  PropertySheet second("Second");
  script_ = {[&](auto&) { EXPECT_FALSE(second.PageRect().empty() || second.TabRowRect().empty()); },
             ExpectTab(-1), Click{kOk}, ExpectTab(0), Click{kOk}};
  EXPECT_EQ(second.DoModal(), kOk);
  second.AddPage(page);
  EXPECT_EQ(second.DoModal(), kOk);
}

}  // namespace
}  // namespace ui
