// The viewer window's load and close flags. A close is accepted once the
// last load has ended; asked for during a load, it is refused, the view is
// told to stop, and the view's report of the end closes the window.
//
// The view reports at once when cleared while idle, so a new file is marked
// as loading only after the view was cleared:
//
//     guard.FileStarting();  view.Clear();  guard.Cleared();  view.LoadFile(f);
#pragma once

class TViewerCloseGuard {
public:
    // ShowFile's first step: no close pending, no progress.
    void FileStarting()
    {
        FCloseRequested = false;
        FPercent = 0;
    }
    // The view was cleared: from here on the new file is loading.
    void Cleared() { FLoaded = false; }
    // The window is shown again: an old close request is forgotten.
    void Shown() { FCloseRequested = false; }

    // The close query: true to close now; false means the caller tells the
    // view to stop, and LoadFinished then answers true.
    bool CloseQuery()
    {
        FCloseRequested = true;
        return FLoaded;
    }
    // The view reported the end of a load: true when the window is to close.
    bool LoadFinished()
    {
        FPercent = 0;
        FLoaded = true;
        return FCloseRequested;
    }

    void Progress(int Percent) { FPercent = Percent < 0 ? 0 : Percent > 100 ? 100 : Percent; }
    int Percent() const { return FPercent; }
    bool Loaded() const { return FLoaded; }
    bool CloseRequested() const { return FCloseRequested; }

private:
    bool FLoaded = true; // nothing shown yet: nothing to wait for
    bool FCloseRequested = false;
    int FPercent = 0;
};
