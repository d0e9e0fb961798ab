/*
 * Replaces a property sheet's tab navigation with a tree built from page captions split at "::",
 * while a hidden tab strip still holds the page selection. Each tree item's data is its page index
 * plus one, so 0 marks a node without a page. A user's tree change first asks the active page to
 * be left, then activates a page or shows the empty-node text; a page change made by the sheet
 * selects the matching item. The syncing_ flag is set around the sheet's own tree edits so that
 * OnNotify ignores the notifications they raise.
 */
#include "framework/tree_prop_sheet.h"

#include "framework/ui.h"

namespace wlan {
namespace {

constexpr int kMargin = 7;
constexpr int kCaptionHeight = 20;
constexpr std::string_view kLevelSeparator = "::";

// Never returns an empty vector, which NodeText relies on for back(): "A::B" gives {"A", "B"}, ""
// gives {""}, and "A::" gives {"A", ""}.
std::vector<std::string> SplitPath(const std::string& caption) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = caption.find(kLevelSeparator, start);
    if (at == std::string::npos) {
      parts.push_back(caption.substr(start));
      return parts;
    }
    parts.push_back(caption.substr(start, at - start));
    start = at + kLevelSeparator.size();
  }
}

}  // namespace

CTreePropSheet::~CTreePropSheet() {
  DropHandlers();
  if (IsWindow()) DestroyWindow();
}

std::string CTreePropSheet::NodeText(const std::string& caption) {
  return SplitPath(caption).back();
}

void CTreePropSheet::SetTreeViewMode(bool tree_view, bool page_caption, bool tree_images) {
  // Ignored once the window exists, since CreateNavigation has already chosen tabs or tree.
  if (IsWindow()) return;
  tree_view_ = tree_view;
  page_caption_ = page_caption;
  tree_images_ = tree_images;
}

bool CTreePropSheet::SetTreeDefaultImages(const CImageList* images) {
  has_default_images_ = images && images->IsCreated() && images->GetImageCount() == 2;
  // On rejection the stored list is reset to a default CImageList.
  default_images_ = has_default_images_ ? *images : CImageList();
  if (tree_.IsWindow()) {
    tree_.SetImageList(tree_images_ && has_default_images_ ? &default_images_ : nullptr, 0);
    // Rebuilt because the per-item images are assigned only in BuildTree.
    BuildTree();
  }
  return has_default_images_;
}

void CTreePropSheet::CreateNavigation() {
  if (!tree_view_) {
    CPropertySheet::CreateNavigation();
    return;
  }
  Rect page = PageArea();
  // The tab strip stays, hidden: the sheet keeps its page selection there.
  tab_.Create(0, XYWH(page.left, kMargin, page.Width(), page.bottom - kMargin), this, kIdTabControl);
  // The strip gets one item per page in page order, so tab index equals page index.
  for (int i = 0; i < GetPageCount(); ++i) tab_.InsertItem(i, GetPage(i)->Caption());
  tree_.Create(kWsVisible | kWsTabStop, XYWH(kMargin, kMargin, tree_width_, page.bottom - kMargin), this,
               kIdPageTree);
  tree_.SetWindowText("PageTree");
  if (page_caption_)
    caption_.Create("", kWsVisible, XYWH(page.left, kMargin, page.Width(), kCaptionHeight), this,
                    kIdPageCaption);
  // Created without the visible style over the page area; OnSelectEmptyNode shows it and
  // OnActivePageChanged hides it.
  empty_text_.Create("", 0, page, this, kIdEmptyPageText);
  if (tree_images_ && has_default_images_) tree_.SetImageList(&default_images_, 0);
  BuildTree();
}

void CTreePropSheet::BuildTree() {
  if (!tree_.IsWindow()) return;
  syncing_ = true;
  tree_.DeleteAllItems();
  bool images = tree_images_ && has_default_images_;
  for (int index = 0; index < GetPageCount(); ++index) {
    std::vector<std::string> parts = SplitPath(GetPage(index)->Caption());
    int parent = CTreeCtrl::kRoot;
    for (size_t level = 0; level < parts.size(); ++level) {
      bool last = level + 1 == parts.size();
      int found = 0;
      for (int child = parent == CTreeCtrl::kRoot ? tree_.GetRootItem() : tree_.GetChildItem(parent);
           child != 0; child = tree_.GetNextSiblingItem(child)) {
        // A page takes over a node made for its children; a second page of the same name gets its own node.
        if (tree_.GetItemText(child) == parts[level] && (!last || tree_.GetItemData(child) == 0)) {
          found = child;
          break;
        }
      }
      if (found == 0) {
        // A new node starts with the second image (no page); a node that a page lands on is
        // switched to the first image below.
        int image = images ? 1 : -1;
        found = tree_.InsertItem(parts[level], image, image, parent);
      }
      if (last) {
        // Example: pages "A::B", "A", "A" make A with B beneath (B data 1). Page 1 takes over A
        // (data 2), and page 2 finds A taken and gets a new A (data 3).
        tree_.SetItemData(found, static_cast<uintptr_t>(index) + 1);
        if (images) tree_.SetItemImage(found, 0, 0);
      }
      parent = found;
    }
  }
  syncing_ = false;
}

int CTreePropSheet::PageToTreeItem(int page) const {
  // A linear walk over every item; 0 when no item holds this page.
  for (int item : tree_.ItemsInOrder()) {
    if (tree_.GetItemData(item) == static_cast<uintptr_t>(page) + 1) return item;
  }
  return 0;
}

int CTreePropSheet::TreeItemToPage(int item) const {
  uintptr_t data = tree_.GetItemData(item);
  return data == 0 ? -1 : static_cast<int>(data) - 1;
}

std::string CTreePropSheet::EmptyPageShown() const {
  return empty_text_.IsWindow() && empty_text_.HasVisibleStyle() ? empty_text_.GetWindowText()
                                                                 : std::string();
}

void CTreePropSheet::ShowCaption(const std::string& text) {
  if (caption_.IsWindow()) caption_.SetWindowText(text);
}

void CTreePropSheet::OnActivePageChanged(int index) {
  CPropertySheet::OnActivePageChanged(index);
  if (!tree_view_ || !tree_.IsWindow()) return;
  if (empty_text_.IsWindow()) empty_text_.ShowWindow(kSwHide);
  // Guarded so the selection notifications this raises are not taken as a user's choice.
  syncing_ = true;
  tree_.SelectItem(PageToTreeItem(index));
  syncing_ = false;
  if (CPropertyPage* page = GetPage(index)) ShowCaption(NodeText(page->Caption()));
}

void CTreePropSheet::OnSelectEmptyNode(int tree_item) {
  HideShownPage();
  std::string node = tree_.GetItemText(tree_item);
  std::string text = empty_format_;
  // Only the first "%s" is replaced; a format without one is shown unchanged.
  if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, node);
  empty_text_.SetWindowText(text);
  empty_text_.ShowWindow(kSwShow);
  ShowCaption(node);
}

bool CTreePropSheet::OnNotify(WParam wparam, LParam lparam, LResult* result) {
  // The base class sees every notification first; only unhandled ones from the tree go on below.
  if (CPropertySheet::OnNotify(wparam, lparam, result)) return true;
  const NotifyInfo& info = NotifyFromLParam(lparam);
  if (info.from != &tree_) return false;
  *result = 0;
  // Notifications raised while BuildTree or OnActivePageChanged edit the tree are swallowed but
  // still reported as handled.
  if (syncing_) return true;
  // A nonzero result keeps the old selection when the active page refuses to be left.
  if (info.code == kTvnSelChanging) {
    *result = KillActiveCurrentPage() ? 0 : 1;
    return true;
  }
  if (info.code == kTvnSelChanged && info.item != 0) {
    int page = TreeItemToPage(info.item);
    if (page >= 0) {
      // The page was already asked to be left during the changing notification.
      ActivatePageNoKill(page);
    } else {
      OnSelectEmptyNode(info.item);
    }
    return true;
  }
  return false;
}

}  // namespace wlan
