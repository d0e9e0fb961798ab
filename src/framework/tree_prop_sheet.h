// CTreePropSheet: a property sheet whose pages are chosen from a tree. A page caption "A::B" puts the page
// at node B under node A; a node without a page of its own shows a text instead of a page.
#pragma once

#include <string>
#include <vector>

#include "framework/property_sheet.h"

namespace wlan {

class CTreePropSheet : public CPropertySheet {
 public:
  static constexpr int kDefaultTreeWidth = 150;

  using CPropertySheet::CPropertySheet;
  // The sheet's window goes before the tree and labels it holds.
  ~CTreePropSheet() override;

  // Before the window is made. Without tree mode the sheet has a tab strip like any property sheet.
  void SetTreeViewMode(bool tree_view = true, bool page_caption = false, bool tree_images = false);
  bool IsTreeViewMode() const { return tree_view_; }
  // Shown for a node without a page; "%s" becomes the node's caption.
  void SetEmptyPageText(std::string format) { empty_format_ = std::move(format); }
  const std::string& EmptyPageFormat() const { return empty_format_; }
  // Accepted only with exactly two images: the first for nodes with a page, the second for nodes without.
  // Otherwise the tree has no default images and the call returns false.
  bool SetTreeDefaultImages(const CImageList* images);
  void SetTreeWidth(int width) { tree_width_ = width; }

  CTreeCtrl* GetPageTreeControl() { return tree_view_ ? &tree_ : nullptr; }
  // The tree item of a page, and the page of a tree item (-1 for a node without a page).
  int PageToTreeItem(int page) const;
  int TreeItemToPage(int item) const;
  // The empty-page text on display, empty while a page is shown.
  std::string EmptyPageShown() const;
  const CStatic& CaptionLabel() const { return caption_; }

  // The caption's last part: what the tree node says.
  static std::string NodeText(const std::string& caption);

 protected:
  // The user selected a node without a page, after the active page agreed to be left. The default hides
  // the page and shows the empty-page text; a sheet may activate a page instead.
  virtual void OnSelectEmptyNode(int tree_item);

  void CreateNavigation() override;
  int NavigationWidth() const override { return tree_view_ ? tree_width_ : 0; }
  void OnActivePageChanged(int index) override;
  bool OnNotify(WParam wparam, LParam lparam, LResult* result) override;

 private:
  void BuildTree();
  void ShowCaption(const std::string& text);

  bool tree_view_ = false;
  bool page_caption_ = false;
  bool tree_images_ = false;
  int tree_width_ = kDefaultTreeWidth;
  bool has_default_images_ = false;
  CImageList default_images_;
  std::string empty_format_ = "Please select a child item of '%s'.";
  bool syncing_ = false;
  CTreeCtrl tree_;
  CStatic caption_;
  CStatic empty_text_;
};

}  // namespace wlan
