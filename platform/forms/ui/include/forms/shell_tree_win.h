// TShellTreeView: a tree of the shell's folders, from the desktop or from a
// folder down. Folders come from the shell's IShellFolder, children only
// when their node is first expanded; icons are the shell's; Path is the
// selected folder's file-system path (empty for a virtual folder such as My
// Computer). With AutoRefresh, expanded folders are watched and their
// children follow changes on disk.
//
//     TShellTreeView* tree = new TShellTreeView(Form);
//     tree->SetParent(Form);
//     tree->SetRoot("C:\\photos");     // "" for the desktop
//     tree->SetPath("C:\\photos\\2004"); // raises for no folder or one outside
//     tree->OnClick = ...;             // Path() is the clicked folder
#pragma once

#include "forms/com_controls_win.h"

#include <shellapi.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

class EShellTreeError : public Exception { using Exception::Exception; };

class TShellTreeView : public TTreeView {
public:
    // How often the watched folders are looked at.
    static constexpr UINT kRefreshMs = 500;
    // The most folders watched at once (the expanded ones, nearest the root first).
    static constexpr size_t kMaxWatched = 64;

    explicit TShellTreeView(TComponent* AOwner);
    ~TShellTreeView() override;
    const char* ClassName() const override { return "TShellTreeView"; }

    // --- the root: "" is the desktop, else a folder's path
    const std::string& Root() const { return FRoot; }
    void SetRoot(const std::string& Value);
    // The root node's caption; empty shows the shell's own name.
    const std::string& RootCaption() const { return FRootCaption; }
    void SetRootCaption(const std::string& Value);

    // --- the selected folder
    std::string Path();
    // Selects the folder, loading the nodes down to it; EShellTreeError for a
    // path that is no folder or lies outside the root. Folders the tree does
    // not list (hidden ones) are added on the way down.
    void SetPath(const std::string& Value);

    bool AutoRefresh() const { return FAutoRefresh; }
    void SetAutoRefresh(bool Value);
    // Looks at the watched folders now (the timer does it every kRefreshMs).
    void CheckForChanges();

    // The child folders' captions of Node as they stand (for tests).
    std::vector<std::string> ChildCaptions(TTreeNode Node);
    std::string NodePath(TTreeNode Node);
    TTreeNode RootNode() { return FirstChild(nullptr); }

    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void InitWnd() override;
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;

private:
    struct TShellNode;
    void Rebuild();
    void ClearNodes();
    // Adds Node's child folders once; Refresh adds new and drops gone ones.
    void LoadChildren(TTreeNode Node, bool Refresh);
    TTreeNode InsertNode(TTreeNode Parent, LPITEMIDLIST AbsolutePidl);
    // A child folder the shell does not list (a hidden one), on the way to a
    // selected path; takes AbsolutePidl. None when it is no folder on disk.
    TTreeNode InsertUnlisted(TTreeNode Parent, LPITEMIDLIST AbsolutePidl);
    void SortChildren(TTreeNode Node);
    static int CALLBACK CompareNodes(LPARAM A, LPARAM B, LPARAM Desktop);
    void FreeSubtree(TTreeNode Node);
    TShellNode* Data(TTreeNode Node);
    void UpdateWatches();
    void StopWatching();

    std::string FRoot;
    std::string FRootCaption;
    bool FAutoRefresh = false;
    IShellFolder* FDesktop = nullptr;                  // owned reference
    std::vector<std::unique_ptr<TShellNode>> FNodes;   // every node's data
    struct TWatch {
        TTreeNode Node;
        std::string Path;
        HANDLE Change; // owned
    };
    std::vector<TWatch> FWatches;
    bool FTimerOn = false;
};
