// The tree of pages built from "::" in captions, nodes without a page, and page choice through the tree.
#include <gtest/gtest.h>

#include "framework/ui_fixture.h"

namespace wlan::testing_ui {
namespace {

using Lines = std::vector<std::string>;

// A page that writes "<caption> set" to the shared journal when it is activated and "<caption>
// kill" when it is asked to leave, so a test can compare the exact order of page switches. Its
// answer to being left comes from may_leave.
class NotingPage : public CPropertyPage {
 public:
  NotingPage(Journal& journal, int template_id) : CPropertyPage(template_id), journal_(journal) {}
  // The note is written first, and then the base class's answer is returned unchanged, so an
  // activation is journalled whether or not it succeeds.
  bool OnSetActive() override {
    journal_.Note(Caption() + " set");
    return CPropertyPage::OnSetActive();
  }
  // Returns may_leave instead of asking the base class. The kill note is written even when leaving
  // is refused, which is why a refused switch still journals "Status kill".
  bool OnKillActive() override {
    journal_.Note(Caption() + " kill");
    return may_leave;
  }
  // Public and true by default. APageThatRefusesToBeLeftKeepsTheTreeWhereItWas sets it false after
  // Create and later back to true.
  bool may_leave = true;

 private:
  // Held by reference: the journal must outlive the page. Both live in the same fixture, so they
  // do.
  Journal& journal_;
};

// Builds numbered page templates, keeps the pages, hands them to a sheet, and reads the tree back
// as text lines. The pages are owned here; the sheet only gets raw pointers from AddPage.
class TreeSheetTest : public UiTest {
 protected:
  // Pages captioned as given, in that order.
  void MakePages(const std::vector<std::string>& captions) {
    // Drops the previous set of pages. In the looped tests, each case's sheet is a local of the
    // loop body, so it is already gone before its pages are freed here.
    pages_.clear();
    for (size_t i = 0; i < captions.size(); ++i) {
      // Template ids follow position, so captions[2] gets 602. Each page is built from the
      // template that carries its caption, and the page reports that caption through Caption().
      int id = 600 + static_cast<int>(i);
      AddDialog(id, captions[i], {});
      pages_.push_back(std::make_unique<NotingPage>(journal_, id));
    }
  }
  // Order of adding is the sheet's page index. With kProgramPages, index 2 is
  // "Configuration::General" and index 5 is "Host Information".
  void AddPagesTo(CPropertySheet& sheet) {
    for (auto& page : pages_) sheet.AddPage(page.get());
  }
  // One line per node in display order, indented two spaces per level, giving the text, the image
  // and the state flags, as the expected values below spell out.
  Lines TreeLines(CTreePropSheet& sheet) {
    Lines lines;
    sheet.GetPageTreeControl()->DescribeContent(lines);
    return lines;
  }

  std::vector<std::unique_ptr<NotingPage>> pages_;
};

// Eight pages. Three of them share the "Configuration::" prefix, so the tree gains one parent node
// "Configuration" that has no page of its own, making nine nodes in all.
const std::vector<std::string> kProgramPages = {"Status",
                                                "Site Survey",
                                                "Configuration::General",
                                                "Configuration::Encryption",
                                                "Configuration::Advanced",
                                                "Host Information",
                                                "Country Selection",
                                                "Version Information"};

// For each caption list, checks the tree's text lines and which page each node in display order
// maps to.
TEST_F(TreeSheetTest, TheTreeFollowsTheCaptions) {
  struct Case {
    const char* name;
    std::vector<std::string> captions;
    Lines tree;
    std::vector<int> pages;  // the page of each node in display order, -1 for none
  };
  // In "A::B" then "A", page 0 creates A as a bare parent, then page 1 ("A") claims that node
  // instead of adding a second A. So A maps to 1 and B maps to 0, and B is selected because page 0
  // starts active. Two top-level "X" captions have no parent to share, so each gets its own node.
  const Case cases[] = {
      {"the program's pages",
       kProgramPages,
       {"node \"Status\" image=-1 selected", "node \"Site Survey\" image=-1",
        "node \"Configuration\" image=-1", "  node \"General\" image=-1", "  node \"Encryption\" image=-1",
        "  node \"Advanced\" image=-1", "node \"Host Information\" image=-1",
        "node \"Country Selection\" image=-1", "node \"Version Information\" image=-1"},
       {0, 1, -1, 2, 3, 4, 5, 6, 7}},
      {"a page takes over the node its children made",
       {"A::B", "A"},
       {"node \"A\" image=-1 expanded", "  node \"B\" image=-1 selected"},
       {1, 0}},
      {"two pages of one name get a node each",
       {"X", "X"},
       {"node \"X\" image=-1 selected", "node \"X\" image=-1"},
       {0, 1}},
      {"three levels",
       {"A::B::C"},
       {"node \"A\" image=-1 expanded", "  node \"B\" image=-1 expanded", "    node \"C\" image=-1 selected"},
       {-1, -1, 0}},
  };
  // Each case builds a fresh sheet from freshly made pages, so no tree state carries over between
  // cases.
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    MakePages(each.captions);
    CTreePropSheet sheet(ui_, "Tree");
    sheet.SetTreeViewMode(true, true, false);
    AddPagesTo(sheet);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(TreeLines(sheet), each.tree);
    std::vector<int> pages;
    // ItemsInOrder walks the nodes in display order. TreeItemToPage gives -1 for a node that has
    // no page, which is the Configuration node in the first case.
    for (int item : sheet.GetPageTreeControl()->ItemsInOrder()) pages.push_back(sheet.TreeItemToPage(item));
    EXPECT_EQ(pages, each.pages);
    // The tree control's window text is "PageTree" in every case.
    EXPECT_EQ(sheet.GetPageTreeControl()->GetWindowText(), "PageTree");
  }
}

// Selecting a node without a page leaves the current page without opening another one, and shows a
// text naming the node. The sheet still counts the page it left as active until a real page is
// chosen.
TEST_F(TreeSheetTest, ANodeWithoutAPageShowsTheEmptyPageText) {
  MakePages(kProgramPages);
  CTreePropSheet sheet(ui_, "Main");
  sheet.SetTreeViewMode(true, true, false);
  AddPagesTo(sheet);
  ASSERT_TRUE(sheet.Create());
  // Discards the notes written during Create, so the checks below see only what the clicks cause.
  journal_.Take();
  // Item 2 in display order is the Configuration node, which has no page.
  backend_.Queue(Input::Select(On(sheet, kIdPageTree), 2));  // "Configuration"
  backend_.RunUntilIdle();
  // A kill with no set: Status is left, but no page is activated.
  EXPECT_EQ(journal_.Take(), (Lines{"Status kill"}));
  // No SetEmptyPageText call is made here, yet the text shown fills in the node's caption, so this
  // message comes from the sheet itself.
  EXPECT_EQ(sheet.EmptyPageShown(), "Please select a child item of 'Configuration'.");
  EXPECT_EQ(sheet.CaptionLabel().GetWindowText(), "Configuration");
  // The page that was left is hidden, even though the active index below still points at it.
  EXPECT_FALSE(pages_[0]->IsWindowVisible());
  EXPECT_EQ(sheet.GetActiveIndex(), 0);  // the sheet still counts the page it left as active

  backend_.Queue(Input::Select(On(sheet, kIdPageTree), 3));  // "General"
  backend_.RunUntilIdle();
  // The sheet still counts Status as active, so leaving the empty node asks Status to leave a
  // second time before General is set.
  EXPECT_EQ(journal_.Take(), (Lines{"Status kill", "Configuration::General set"}));
  EXPECT_EQ(sheet.EmptyPageShown(), "");
  EXPECT_EQ(sheet.CaptionLabel().GetWindowText(), "General");
  // Index 2 is General's place in the order the pages were added.
  EXPECT_EQ(sheet.GetActiveIndex(), 2);
  EXPECT_TRUE(pages_[2]->IsWindowVisible());
}

// The program's sheet: its parent node opens its first child instead of the empty text.
class ParentOpensChild : public CTreePropSheet {
 public:
  using CTreePropSheet::CTreePropSheet;

 protected:
  // Whatever node is chosen, this opens page 2 (General) instead of showing the empty text.
  void OnSelectEmptyNode(int) override { SetActivePage(2); }
};

// This sheet's override opens a page for the empty node. The text set below is never shown,
// because the override switches to page 2 instead.
TEST_F(TreeSheetTest, ASheetMayOpenAPageForANodeWithoutOne) {
  MakePages(kProgramPages);
  ParentOpensChild sheet(ui_, "Main");
  sheet.SetTreeViewMode(true, true, false);
  sheet.SetEmptyPageText("Please select a child item of '%s'.");
  AddPagesTo(sheet);
  ASSERT_TRUE(sheet.Create());
  journal_.Take();
  backend_.Queue(Input::Select(On(sheet, kIdPageTree), 2));
  backend_.RunUntilIdle();
  // Two kills: the first one comes from the tree leaving Status for the empty node; the second
  // from SetActivePage(2), because Status was still counted as active. Only then is General set.
  EXPECT_EQ(journal_.Take(), (Lines{"Status kill", "Status kill", "Configuration::General set"}));
  EXPECT_EQ(sheet.GetActiveIndex(), 2);
  EXPECT_EQ(sheet.EmptyPageShown(), "");
  EXPECT_EQ(sheet.CaptionLabel().GetWindowText(), "General");
  CTreeCtrl* tree = sheet.GetPageTreeControl();
  // SetActivePage moved the tree's selection from Configuration on to General.
  EXPECT_EQ(tree->GetItemText(tree->GetSelectedItem()), "General");
}

TEST_F(TreeSheetTest, APageThatRefusesToBeLeftKeepsTheTreeWhereItWas) {
  MakePages(kProgramPages);
  CTreePropSheet sheet(ui_, "Main");
  sheet.SetTreeViewMode(true, false, false);
  AddPagesTo(sheet);
  ASSERT_TRUE(sheet.Create());
  // Set only after Create, so only the switch below is refused.
  pages_[0]->may_leave = false;
  journal_.Take();
  // Asks for page 5, "Host Information".
  backend_.Queue(Input::Page(On(sheet), 5));
  backend_.RunUntilIdle();
  // Status is asked once and refuses, so no page is set.
  EXPECT_EQ(journal_.Take(), (Lines{"Status kill"}));
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  CTreeCtrl* tree = sheet.GetPageTreeControl();
  // The tree selection stays on the Status node instead of following the refused request.
  EXPECT_EQ(sheet.TreeItemToPage(tree->GetSelectedItem()), 0);
  // The backend keeps the refused input, together with this note, as its last record.
  EXPECT_EQ(backend_.Inputs().back().note, "the page change was refused");
  pages_[0]->may_leave = true;
  // With leaving allowed again, the very same request succeeds.
  backend_.Queue(Input::Page(On(sheet), 5));
  backend_.RunUntilIdle();
  EXPECT_EQ(sheet.GetActiveIndex(), 5);
}

TEST_F(TreeSheetTest, SetActivePageMovesTheTreeSelection) {
  MakePages(kProgramPages);
  CTreePropSheet sheet(ui_, "Main");
  sheet.SetTreeViewMode(true, true, false);
  AddPagesTo(sheet);
  ASSERT_TRUE(sheet.Create());
  journal_.Take();
  // Page 4 is "Configuration::Advanced", which sits one level down under Configuration.
  ASSERT_TRUE(sheet.SetActivePage(4));
  EXPECT_EQ(journal_.Take(), (Lines{"Status kill", "Configuration::Advanced set"}));  // once each
  CTreeCtrl* tree = sheet.GetPageTreeControl();
  // The selection follows the page: it is the tree item that PageToTreeItem gives for page 4.
  EXPECT_EQ(tree->GetSelectedItem(), sheet.PageToTreeItem(4));
  // The parent of the selected node is expanded, so the selection can be seen.
  EXPECT_TRUE(tree->IsExpanded(tree->GetParentItem(sheet.PageToTreeItem(4))));
  EXPECT_EQ(sheet.CaptionLabel().GetWindowText(), "Advanced");
}

// Only a list of exactly two images is taken. With it, the parent node A shows image 1 and the
// page node B shows image 0. Any other count, or no list, is refused, and the tree then has no
// images.
TEST_F(TreeSheetTest, DefaultImagesNeedExactlyTwoImages) {
  struct Case {
    const char* name;
    int images;  // -1: no list
    bool accepted;
    Lines tree;
  };
  const Case cases[] = {
      {"none", -1, false, {"node \"A\" image=-1 expanded", "  node \"B\" image=-1 selected"}},
      {"one", 1, false, {"node \"A\" image=-1 expanded", "  node \"B\" image=-1 selected"}},
      {"two", 2, true, {"node \"A\" image=1 expanded", "  node \"B\" image=0 selected"}},
      {"three", 3, false, {"node \"A\" image=-1 expanded", "  node \"B\" image=-1 selected"}},
  };
  // One page, "A::B", which gives a bare parent A and a page node B for every case.
  MakePages({"A::B"});
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // A fresh list for each case. Its third argument grows by 16 per image.
    CImageList list;
    if (each.images >= 0) list.CreateStrip(136, 16, 16 * each.images, 0x008080);
    CTreePropSheet sheet(ui_, "Images");
    sheet.SetTreeViewMode(true, false, true);
    // SetTreeDefaultImages reports whether it took the list, and it is called before the pages are
    // added or the sheet is created.
    EXPECT_EQ(sheet.SetTreeDefaultImages(each.images >= 0 ? &list : nullptr), each.accepted);
    AddPagesTo(sheet);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(TreeLines(sheet), each.tree);
    // The tree's image list holds two images only when the list was taken; otherwise it holds
    // none.
    EXPECT_EQ(sheet.GetPageTreeControl()->GetImageList().count, each.accepted ? 2 : 0);
  }
}

// Without SetTreeViewMode the sheet has no tree. The captions go onto the tabs as they are, and
// page requests switch through the tabs.
TEST_F(TreeSheetTest, WithoutTreeModeTheSheetHasATabStrip) {
  MakePages({"One", "Two::Three"});
  CTreePropSheet sheet(ui_, "Tabs");
  AddPagesTo(sheet);
  ASSERT_TRUE(sheet.Create());
  // There is neither a tree control nor any child window with the tree's id.
  EXPECT_EQ(sheet.GetPageTreeControl(), nullptr);
  EXPECT_EQ(sheet.GetDlgItem(kIdPageTree), nullptr);
  CTabCtrl* tab = sheet.GetTabControl();
  EXPECT_TRUE(tab->IsWindowVisible());
  // The tab text is the full caption; "::" is not split here.
  EXPECT_EQ(tab->GetItemText(1), "Two::Three");
  journal_.Take();
  // Page 1 is requested through the backend; the switch shows on the tab strip and in the journal.
  backend_.Queue(Input::Page(On(sheet), 1));
  backend_.RunUntilIdle();
  EXPECT_EQ(journal_.Take(), (Lines{"One kill", "Two::Three set"}));
  EXPECT_EQ(tab->GetCurSel(), 1);
}

}  // namespace
}  // namespace wlan::testing_ui
