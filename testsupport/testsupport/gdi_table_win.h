// The process's live GDI objects as the system's own handle table lists
// them, for tests of code that must give back every object it takes
// (GetGuiResources reads 0 under Wine).
#pragma once

namespace testsupport {

// The number of live GDI objects of this process, counted in the handle
// table the process environment block points at; -1 when the table cannot be
// read. Objects made inside the system for a window-manager object (the
// bitmaps an icon or a cursor holds) are counted too.
long LiveGdiObjects();

} // namespace testsupport
