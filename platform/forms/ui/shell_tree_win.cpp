// The shell folder tree: nodes from IShellFolder, loaded on expansion,
// ordered as the shell orders them, and refreshed from change notifications.
#include "forms/shell_tree_win.h"

#include "forms/layout_reader.h"
#include "forms/sysutils.h"
#include "utf8names/utf8_names.h"

#include <algorithm>

namespace {

// Shows shell folders as tree nodes, each with a TShellNode that holds its absolute item list and
// path. Rebuild inserts the root; LoadChildren fills a level when a node is expanded, when SetPath
// walks down to a folder, or when a watched folder changes. UpdateWatches keeps change handles for
// the loaded, expanded folders, and a timer polls them through CheckForChanges. FNodes owns the
// TShellNode objects while the tree items hold bare pointers to them, so items and data have to be
// removed together.
constexpr UINT_PTR kRefreshTimerId = 1;
constexpr DWORD kWatchFilter = FILE_NOTIFY_CHANGE_DIR_NAME;

// An item list is a chain of records that start with their own size, ended by a size of zero. The
// desktop's list is empty and counts 0, as does null.
int ItemCount(LPCITEMIDLIST Pidl)
{
    int n = 0;
    for (auto p = reinterpret_cast<const BYTE*>(Pidl); p && reinterpret_cast<LPCITEMIDLIST>(p)->mkid.cb;
         p += reinterpret_cast<LPCITEMIDLIST>(p)->mkid.cb)
        ++n;
    return n;
}

// The first Count items of Pidl, as a new list.
LPITEMIDLIST Prefix(LPCITEMIDLIST Pidl, int Count)
{
    // Copies the whole list and then cuts it by writing a zero size after Count items; a larger
    // Count gives the full copy. The caller frees the result.
    LPITEMIDLIST copy = ILClone(Pidl);
    if (!copy)
        return nullptr;
    auto p = reinterpret_cast<BYTE*>(copy);
    for (int i = 0; i < Count && reinterpret_cast<LPITEMIDLIST>(p)->mkid.cb; ++i)
        p += reinterpret_cast<LPITEMIDLIST>(p)->mkid.cb;
    reinterpret_cast<LPITEMIDLIST>(p)->mkid.cb = 0;
    return copy;
}

// A folder's path without trailing backslashes, but a drive's root keeps one.
std::string Normalised(std::string Path)
{
    while (Path.size() > 1 && (Path.back() == '\\' || Path.back() == '/'))
        Path.pop_back();
    if (Path.size() == 2 && Path[1] == ':')
        Path += '\\';
    return Path;
}

} // namespace

// What a tree item's lParam points to. Destroying it frees the item list, so a list must belong to
// one node at most.
struct TShellTreeView::TShellNode {
    LPITEMIDLIST Pidl = nullptr; // owned, from the desktop
    std::string Path;            // empty for a virtual folder
    bool Loaded = false;
    // Added on the way to a selected path though the shell's listing leaves
    // it out (a hidden folder): kept for as long as it exists.
    bool Unlisted = false;
    ~TShellNode() { ILFree(Pidl); }
};

TShellTreeView::TShellTreeView(TComponent* AOwner) : TTreeView(AOwner)
{
    ReadOnly = true;
    // A null FDesktop leaves the tree empty; the methods that need it test for that.
    if (FAILED(SHGetDesktopFolder(&FDesktop)))
        FDesktop = nullptr;
}

TShellTreeView::~TShellTreeView()
{
    StopWatching();
    ClearNodes();
    if (FDesktop)
        FDesktop->Release();
}

TShellTreeView::TShellNode* TShellTreeView::Data(TTreeNode Node)
{
    // Null for a null node, so callers can pass on the result of Selected() or RootNode()
    // unchecked.
    return Node ? static_cast<TShellNode*>(NodeData(Node)) : nullptr;
}

void TShellTreeView::InitWnd()
{
    TTreeView::InitWnd();
    SHFILEINFOW sfi{};
    // The call returns the system's shared image list, whichever path is asked about. The icon
    // indexes stored by InsertNode refer to it, so it has to be set on this window.
    auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"C:\\", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (images)
        SendMessageW(Handle(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    Rebuild();
    // Called with its own value to start the timer: before the window existed, SetAutoRefresh
    // could just store the flag.
    SetAutoRefresh(FAutoRefresh);
}

void TShellTreeView::ClearNodes()
{
    FNodes.clear();
}

void TShellTreeView::SetRoot(const std::string& Value)
{
    std::string old = FRoot;
    FRoot = Value == "rfDesktop" ? std::string() : Value;
    // Without a window the root is stored unchecked; an invalid one shows when InitWnd calls
    // Rebuild.
    if (!HandleAllocated())
        return;
    try {
        Rebuild();
    } catch (...) {
        // A root that cannot be used leaves the tree empty, so the former one is built again
        // before the error goes on to the caller.
        FRoot = old;
        Rebuild();
        throw;
    }
}

void TShellTreeView::SetRootCaption(const std::string& Value)
{
    FRootCaption = Value;
    if (HandleAllocated())
        if (TTreeNode root = RootNode())
            SetNodeText(root, FRootCaption.empty() ? NodeText(root) : FRootCaption);
}

void TShellTreeView::Rebuild()
{
    // The order matters: watches refer to tree items, and the items point into FNodes, so the data
    // goes last.
    StopWatching();
    SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    ClearNodes();
    if (!FDesktop)
        return;
    LPITEMIDLIST root = nullptr;
    if (FRoot.empty()) {
        if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &root)))
            throw EShellTreeError("The desktop folder is not available");
    } else {
        std::wstring w = Utf8ToWide(FRoot);
        // Used both ways: it asks for the folder attribute and comes back with it set or cleared.
        // A file parses well too, and is refused for lack of it.
        DWORD attributes = SFGAO_FOLDER;
        if (FAILED(FDesktop->ParseDisplayName(nullptr, nullptr, &w[0], nullptr, &root, &attributes)) || !root ||
            !(attributes & SFGAO_FOLDER)) {
            ILFree(root);
            throw EShellTreeError("'" + FRoot + "' is not a folder");
        }
    }
    TTreeNode node = InsertNode(nullptr, root);
    if (!FRootCaption.empty())
        SetNodeText(node, FRootCaption);
    Expand(node);
    // Follows the expansion, because just loaded and expanded nodes are watched.
    UpdateWatches();
}

// Takes over AbsolutePidl on success. When the tree refuses the item, the list stays with the
// caller, who has to free it.
TTreeNode TShellTreeView::InsertNode(TTreeNode Parent, LPITEMIDLIST AbsolutePidl)
{
    auto data = std::make_unique<TShellNode>();
    data->Pidl = AbsolutePidl;
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(AbsolutePidl, path))
        data->Path = WideToUtf8(path);

    SHFILEINFOW sfi{};
    sfi.dwAttributes = SFGAO_HASSUBFOLDER;
    // The first argument is an item list passed as a path, which SHGFI_PIDL announces.
    // SHGFI_ATTR_SPECIFIED limits the query to the attribute set above instead of fetching them
    // all.
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(AbsolutePidl), 0, &sfi, sizeof(sfi),
        SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES |
            SHGFI_ATTR_SPECIFIED);
    SHFILEINFOW open{};
    // A second query, since one call yields one icon: this is the open folder shown while the node
    // is selected.
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(AbsolutePidl), 0, &open, sizeof(open),
        SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);

    TVINSERTSTRUCTW ins{};
    ins.hParent = Parent ? Parent : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = sfi.szDisplayName;
    // The item gets a bare pointer; moving the owner into FNodes below keeps the object at the
    // same address.
    ins.item.lParam = reinterpret_cast<LPARAM>(data.get());
    // The root always offers its children; others when the shell says so.
    ins.item.cChildren = !Parent || (sfi.dwAttributes & SFGAO_HASSUBFOLDER) ? 1 : 0;
    ins.item.iImage = sfi.iIcon;
    ins.item.iSelectedImage = open.iIcon;
    auto node = reinterpret_cast<TTreeNode>(SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    if (!node) {
        data->Pidl = nullptr; // the caller still owns it
        throw EOutOfResources("Failed to add a tree node");
    }
    FNodes.push_back(std::move(data));
    return node;
}

void TShellTreeView::FreeSubtree(TTreeNode Node)
{
    // Frees the data of the whole branch, children first, but leaves the tree items, so
    // NextSibling still works on the way. The caller has to delete the item right after, as its
    // pointer is then stale.
    for (TTreeNode c = FirstChild(Node); c; c = NextSibling(c))
        FreeSubtree(c);
    TShellNode* d = Data(Node);
    FNodes.erase(std::remove_if(FNodes.begin(), FNodes.end(), [d](const auto& n) { return n.get() == d; }),
                 FNodes.end());
}

// Without Refresh a node is filled once and later calls return at once. With Refresh the folder is
// listed again and compared with the nodes present, so those that stay keep their handle, their
// children and their expansion.
void TShellTreeView::LoadChildren(TTreeNode Node, bool Refresh)
{
    TShellNode* d = Data(Node);
    if (!d || !FDesktop || (d->Loaded && !Refresh))
        return;
    // Set before listing, so a folder that cannot be opened also counts as loaded; it is tried
    // again on a refresh.
    d->Loaded = true;
    IShellFolder* folder = nullptr;
    // An empty list is the desktop itself, which is not bound to but used directly. AddRef
    // balances the Release further down.
    if (d->Pidl->mkid.cb == 0) {
        folder = FDesktop;
        folder->AddRef();
    } else if (FAILED(FDesktop->BindToObject(d->Pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)))) {
        folder = nullptr;
    }
    std::vector<LPITEMIDLIST> found; // absolute, owned until inserted
    IEnumIDList* items = nullptr;
    // Compared with S_OK because S_FALSE, a success code too, means there is nothing to list.
    if (folder && folder->EnumObjects(Handle(), SHCONTF_FOLDERS, &items) == S_OK && items) {
        LPITEMIDLIST child = nullptr;
        ULONG got = 0;
        while (items->Next(1, &child, &got) == S_OK && got == 1) {
            SFGAOF attributes = SFGAO_FOLDER | SFGAO_STREAM;
            LPCITEMIDLIST one = child;
            // Folders only: archives that the shell opens as folders are files.
            if (SUCCEEDED(folder->GetAttributesOf(1, &one, &attributes)) && (attributes & SFGAO_FOLDER) &&
                !(attributes & SFGAO_STREAM))
                if (LPITEMIDLIST absolute = ILCombine(d->Pidl, child))
                    found.push_back(absolute);
            // ILCombine made a new list from parent and child, so the relative one is freed
            // whether or not the item was kept.
            CoTaskMemFree(child);
        }
        items->Release();
    }
    if (folder)
        folder->Release();

    auto same = [this](LPCITEMIDLIST a, LPCITEMIDLIST b) {
        // CompareIDs puts its order in the low 16 bits of the result, to be read as a signed
        // number; zero means the same folder.
        HRESULT hr = FDesktop->CompareIDs(0, a, b);
        return SUCCEEDED(hr) && static_cast<short>(HRESULT_CODE(hr)) == 0;
    };
    if (Refresh) {
        // Nodes to delete are gathered first, since deleting one during the walk would break
        // NextSibling.
        std::vector<TTreeNode> gone;
        for (TTreeNode c = FirstChild(Node); c; c = NextSibling(c)) {
            auto it = std::find_if(found.begin(), found.end(), [&](LPITEMIDLIST p) { return same(p, Data(c)->Pidl); });
            if (it == found.end()) {
                if (!(Data(c)->Unlisted && DirectoryExists(Data(c)->Path)))
                    gone.push_back(c);
            } else {
                // A folder that already has a node leaves the list, so what remains in found is
                // new. With nodes A, B, C and a listing of B, C, D, node A is deleted and D
                // inserted.
                ILFree(*it);
                found.erase(it);
            }
        }
        for (TTreeNode c : gone) {
            FreeSubtree(c);
            DeleteNode(c);
        }
    }
    for (size_t i = 0; i < found.size(); ++i) {
        try {
            InsertNode(Node, found[i]);
        } catch (...) {
            // Lists before i now belong to their nodes; the one that failed and those after it are
            // still owned here.
            for (size_t j = i; j < found.size(); ++j)
                ILFree(found[j]);
            throw;
        }
    }
    // New nodes were added at the end, so the level is sorted again.
    SortChildren(Node);
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = Node;
    // Replaces the shell's earlier hint about subfolders with what was found, so an empty folder
    // loses its expand button.
    item.cChildren = FirstChild(Node) ? 1 : 0;
    SendMessageW(Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Takes over AbsolutePidl in every case: it goes to the new node or is freed here. Null, as from a
// failed Prefix, gives no node.
TTreeNode TShellTreeView::InsertUnlisted(TTreeNode Parent, LPITEMIDLIST AbsolutePidl)
{
    if (!AbsolutePidl)
        return nullptr;
    // Only a file-system folder: the shell lists every virtual one.
    wchar_t path[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(AbsolutePidl, path) || !DirectoryExists(WideToUtf8(path))) {
        ILFree(AbsolutePidl);
        return nullptr;
    }
    TTreeNode node = nullptr;
    try {
        node = InsertNode(Parent, AbsolutePidl);
    } catch (...) {
        ILFree(AbsolutePidl);
        throw;
    }
    // Without this mark the next refresh would delete the node, since the listing does not contain
    // it.
    Data(node)->Unlisted = true;
    SortChildren(Parent);
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = Parent;
    // LoadChildren may have found no listed folder and removed the parent's expand button; it has
    // a child now.
    item.cChildren = 1;
    SendMessageW(Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return node;
}

void TShellTreeView::SortChildren(TTreeNode Node)
{
    TVSORTCB sort{};
    sort.hParent = Node;
    // CompareNodes is static and has no object to use, so the desktop folder travels to it as the
    // sort parameter.
    sort.lParam = reinterpret_cast<LPARAM>(FDesktop);
    sort.lpfnCompare = CompareNodes;
    SendMessageW(Handle(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

int CALLBACK TShellTreeView::CompareNodes(LPARAM A, LPARAM B, LPARAM Desktop)
{
    auto* desktop = reinterpret_cast<IShellFolder*>(Desktop);
    HRESULT hr = desktop->CompareIDs(0, reinterpret_cast<TShellNode*>(A)->Pidl, reinterpret_cast<TShellNode*>(B)->Pidl);
    // A failed comparison counts as equal. The cast to short keeps the sign: a low word of 65535
    // is -1, so A comes first.
    return SUCCEEDED(hr) ? static_cast<short>(HRESULT_CODE(hr)) : 0;
}

std::string TShellTreeView::NodePath(TTreeNode Node)
{
    TShellNode* d = Data(Node);
    return d ? d->Path : std::string();
}

std::string TShellTreeView::Path()
{
    return HandleAllocated() ? NodePath(Selected()) : std::string();
}

// Walks from the root to the folder one level at a time, loading as it goes, then selects it. It
// throws for a path that is no folder or lies outside the root, and the selection changes at the
// very end.
void TShellTreeView::SetPath(const std::string& Value)
{
    const std::string path = Normalised(Value);
    if (path.empty() || !DirectoryExists(path))
        throw EShellTreeError("'" + Value + "' is not a folder");
    std::wstring w = Utf8ToWide(path);
    TTreeNode node = RootNode();
    LPITEMIDLIST target = nullptr;
    if (!node || !FDesktop || FAILED(FDesktop->ParseDisplayName(nullptr, nullptr, &w[0], nullptr, &target, nullptr)))
        throw EShellTreeError("'" + Value + "' is not a folder");
    // Frees the list on every way out, including the throws below.
    const std::unique_ptr<ITEMIDLIST, void (*)(LPITEMIDLIST)> owned(target, [](LPITEMIDLIST p) { ILFree(p); });
    auto matches = [&](TTreeNode n) {
        LPCITEMIDLIST p = Data(n)->Pidl;
        // Cuts the target to the depth of the node and compares the two, so a match means the node
        // is the target or one of its ancestors. A node of 3 items is compared with the first 3 of
        // a target of 5.
        LPITEMIDLIST head = Prefix(target, ItemCount(p));
        HRESULT hr = head ? FDesktop->CompareIDs(0, head, p) : E_FAIL;
        ILFree(head);
        return SUCCEEDED(hr) && static_cast<short>(HRESULT_CODE(hr)) == 0;
    };
    const int depth = ItemCount(target);
    bool inside = matches(node);
    // Each pass goes one item deeper or ends the walk. From the desktop, with 0 items, to a target
    // of 4 items it takes four passes.
    while (inside && ItemCount(Data(node)->Pidl) < depth) {
        LoadChildren(node, false);
        TTreeNode next = nullptr;
        for (TTreeNode c = FirstChild(node); c && !next; c = NextSibling(c))
            if (matches(c))
                next = c;
        // No listed child leads to the target, so the next folder on the way is added by itself,
        // with one item more than the current node.
        if (!next)
            next = InsertUnlisted(node, Prefix(target, ItemCount(Data(node)->Pidl) + 1));
        inside = next != nullptr;
        if (next)
            node = next;
    }
    if (!inside)
        throw EShellTreeError("'" + Value + "' lies outside the tree's root");
    SetSelected(node);
    // Opens the parents as needed and scrolls to the node.
    SendMessageW(Handle(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
}

std::vector<std::string> TShellTreeView::ChildCaptions(TTreeNode Node)
{
    std::vector<std::string> names;
    for (TTreeNode c = FirstChild(Node); c; c = NextSibling(c))
        names.push_back(NodeText(c));
    return names;
}

void TShellTreeView::SetAutoRefresh(bool Value)
{
    FAutoRefresh = Value;
    if (!HandleAllocated())
        return;
    // FTimerOn keeps repeated calls from setting the timer again, and is true just when SetTimer
    // succeeded.
    if (FAutoRefresh && !FTimerOn)
        FTimerOn = SetTimer(Handle(), kRefreshTimerId, kRefreshMs, nullptr) != 0;
    else if (!FAutoRefresh && FTimerOn) {
        KillTimer(Handle(), kRefreshTimerId);
        FTimerOn = false;
    }
    UpdateWatches();
}

void TShellTreeView::StopWatching()
{
    // Entries in FWatches have valid handles, because UpdateWatches leaves out folders that could
    // not be watched.
    for (TWatch& w : FWatches)
        FindCloseChangeNotification(w.Change);
    FWatches.clear();
}

void TShellTreeView::UpdateWatches()
{
    if (!FAutoRefresh || !HandleAllocated()) {
        StopWatching();
        return;
    }
    // The loaded, expanded folders, nearest the root first.
    std::vector<TWatch> wanted;
    // Goes level by level, so when kMaxWatched is reached it is the deeper folders that go
    // unwatched.
    std::vector<TTreeNode> level{RootNode()};
    while (!level.empty() && wanted.size() < kMaxWatched) {
        std::vector<TTreeNode> next;
        for (TTreeNode n : level) {
            if (!n || wanted.size() >= kMaxWatched)
                continue;
            TShellNode* d = Data(n);
            const bool expanded = SendMessageW(Handle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(n), TVIS_EXPANDED) &
                TVIS_EXPANDED;
            if (!d || !d->Loaded || !expanded)
                continue;
            // A virtual folder has no path to watch, but its children are still searched for
            // folders that have one.
            if (!d->Path.empty())
                wanted.push_back({n, d->Path, nullptr});
            for (TTreeNode c = FirstChild(n); c; c = NextSibling(c))
                next.push_back(c);
        }
        level.swap(next);
    }
    for (TWatch& w : wanted) {
        auto it = std::find_if(FWatches.begin(), FWatches.end(),
            [&](const TWatch& o) { return o.Node == w.Node && o.Path == w.Path; });
        if (it != FWatches.end()) {
            // A handle for the same node and path is carried over rather than reopened, which
            // keeps a change it has already signalled. Clearing it in the old entry stops the loop
            // below from closing it.
            w.Change = it->Change;
            it->Change = nullptr;
        } else {
            // FALSE limits the watch to the folder itself, as expanded subfolders get their own,
            // and the filter reports just folders being created, deleted or renamed.
            HANDLE h = FindFirstChangeNotificationW(Utf8ToWide(w.Path).c_str(), FALSE, kWatchFilter);
            w.Change = h == INVALID_HANDLE_VALUE ? nullptr : h;
        }
    }
    for (TWatch& o : FWatches)
        if (o.Change)
            FindCloseChangeNotification(o.Change);
    FWatches.clear();
    for (TWatch& w : wanted)
        if (w.Change)
            FWatches.push_back(w);
}

void TShellTreeView::CheckForChanges()
{
    // One signalled folder at a time: a refresh may remove watched nodes.
    for (size_t round = 0; round < kMaxWatched; ++round) {
        // A wait of zero milliseconds only tests the handle, so the timer message does not block
        // the window.
        auto it = std::find_if(FWatches.begin(), FWatches.end(),
            [](const TWatch& w) { return WaitForSingleObject(w.Change, 0) == WAIT_OBJECT_0; });
        if (it == FWatches.end())
            return;
        // Armed again before the reload, so a change made during the listing signals once more
        // instead of being lost.
        FindNextChangeNotification(it->Change);
        LoadChildren(it->Node, true);
        // Replaces FWatches, so the iterator ends here and the next round searches afresh. The
        // limit on rounds leaves a constantly changing folder to the next timer tick.
        UpdateWatches();
    }
}

LRESULT TShellTreeView::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_TIMER && WParam == kRefreshTimerId) {
        CheckForChanges();
        return 0;
    }
    if (Msg == WM_DESTROY) {
        StopWatching();
        // The timer goes with its window; with the flag cleared, InitWnd can start one for the
        // next window.
        FTimerOn = false;
    }
    return TTreeView::WndProc(Msg, WParam, LParam);
}

bool TShellTreeView::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(LParam);
        // Either form of the code is accepted: the fields read here, action and the item handle,
        // lie at the same place in both structures.
        if (h->code == TVN_ITEMEXPANDINGA || h->code == TVN_ITEMEXPANDINGW) {
            auto* tv = reinterpret_cast<NMTREEVIEWW*>(LParam);
            // Loads the children before the tree shows them; a collapse needs nothing here.
            if (tv->action & TVE_EXPAND)
                LoadChildren(tv->itemNew.hItem, false);
        } else if (h->code == TVN_ITEMEXPANDEDA || h->code == TVN_ITEMEXPANDEDW) {
            // Expanding and collapsing both change which folders are in view, and so which are
            // watched.
            UpdateWatches();
            Result = 0;
            return true;
        }
    }
    return TTreeView::Notify(Msg, WParam, LParam, Result);
}

bool TShellTreeView::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // ObjectTypes and UseShellImages are read and dropped, so layouts that carry them still load.
    if (Name == "Root") SetRoot(R.String(V));
    else if (Name == "RootCaption") SetRootCaption(R.String(V));
    else if (Name == "AutoRefresh") SetAutoRefresh(R.Boolean(V));
    else if (Name == "ObjectTypes") R.Set(V, {"otFolders"});
    else if (Name == "UseShellImages") R.Boolean(V); // the shell's icons always
    else return TTreeView::ReadProperty(Name, V, R);
    return true;
}
