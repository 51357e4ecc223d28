// The common dialogs over comdlg32. Their modal loops dispatch the
// application's timers and cross-thread calls like any other loop.
#include "forms/dialogs_win.h"

#include "forms/application_win.h"
#include "forms/control_win.h"
#include "forms/form_win.h"
#include "forms/layout_reader.h"
#include "forms/printers_win.h"
#include "utf8names/utf8_names.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

// Runs the system's colour, file and printer setup dialogs as components. Each Execute fills the
// API's structure from the object's fields, blocks in the modal call and returns true only when
// the user accepts; the colour and file fields change only then. ReadProperty fills those same
// fields from a layout. OwnerWindow picks the window that the dialog disables while it is open:
// the owning form if its window exists and is visible, else the thread's active window, else the
// application's window, else none.
HWND TCommonDialog::OwnerWindow() const
{
    if (auto* form = dynamic_cast<TForm*>(Owner()))
        if (form->HandleAllocated() && IsWindowVisible(form->Handle()))
            return form->Handle();
    HWND active = GetActiveWindow();
    return active ? active : (Application ? Application->Handle() : nullptr);
}

bool TColorDialog::Execute()
{
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = OwnerWindow();
    // The API takes a plain RGB value, so Color is converted on the way in. After acceptance Color
    // holds the plain RGB that was picked.
    cc.rgbResult = ColorToRGB(Color);
    // The dialog reads and writes the custom colours in this array, so colours mixed in one run
    // are offered again in the next.
    cc.lpCustColors = FCustomColors;
    cc.Flags = CC_RGBINIT | (FullOpen ? CC_FULLOPEN : 0);
    if (!ChooseColorA(&cc))
        return false;
    Color = static_cast<TColor>(cc.rgbResult);
    return true;
}

bool TColorDialog::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // The names in the Options set below take bits in list order. cdFullOpen comes first, so mask
    // 1 tests it; cdPreventFullOpen is accepted but has no effect.
    if (Name == "Color") Color = R.Color(V);
    else if (Name == "Options") FullOpen = (R.Set(V, {"cdFullOpen", "cdPreventFullOpen"}) & 1) != 0;
    else return TCommonDialog::ReadProperty(Name, V, R);
    return true;
}

namespace {

// The option names of the open and save dialogs, in their set's bit order.
const std::vector<const char*> kOpenOptionNames = {
    "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
    "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
    "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
    "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing", "ofDontAddToRecent",
    "ofForceShowHidden"};
// These bits are positions in the list above, counted from 0, and must move with it if a name is
// inserted.
constexpr int kOverwritePromptBit = 1;
constexpr int kEnableSizingBit = 19;

} // namespace

bool TOpenDialog::Execute()
{
    return Run(false);
}

// Shared by the open and save dialogs. Save may be true only when the object is a TSaveDialog,
// because OverwritePrompt is then reached through an unchecked static_cast.
bool TOpenDialog::Run(bool Save)
{
    // The filter's '|' separators become the NULs the dialog expects.
    std::wstring filter = Utf8ToWide(Filter);
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    // The API reads pairs of strings until it meets an empty one. "Text|*.txt" thus becomes Text,
    // NUL, *.txt and the closing NULs.
    filter.append(2, L'\0');
    const std::wstring initialDir = Utf8ToWide(InitialDir);
    const std::wstring title = Utf8ToWide(Title);
    const std::wstring defaultExt = Utf8ToWide(DefaultExt);
    const std::wstring name = Utf8ToWide(FileName);
    // The buffer carries the suggested name in and the chosen path out. The copy stops at 32767
    // characters, so the last element stays NUL.
    std::vector<wchar_t> file(32768, L'\0');
    name.copy(file.data(), std::min(name.size(), file.size() - 1));
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = OwnerWindow();
    // Filter is tested rather than the wide copy, which is never empty once the NULs are appended.
    ofn.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(FilterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (EnableSizing)
        ofn.Flags |= OFN_ENABLESIZING;
    if (NoPlacesBar)
        ofn.FlagsEx |= OFN_EX_NOPLACESBAR;
    if (Save) {
        if (static_cast<const TSaveDialog*>(this)->OverwritePrompt)
            ofn.Flags |= OFN_OVERWRITEPROMPT;
    } else {
        ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    }
    // Cancelling and failing both give FALSE here, and FileName and FilterIndex then keep their
    // old values.
    const BOOL ok = Save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!ok)
        return false;
    FileName = WideToUtf8(file.data());
    // The index counts filter pairs from 1, not from 0.
    FilterIndex = static_cast<int>(ofn.nFilterIndex);
    return true;
}

bool TOpenDialog::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "FileName") FileName = R.String(V);
    else if (Name == "Filter") Filter = R.String(V);
    else if (Name == "FilterIndex") FilterIndex = static_cast<int>(R.Integer(V));
    else if (Name == "DefaultExt") DefaultExt = R.String(V);
    else if (Name == "InitialDir") InitialDir = R.String(V);
    else if (Name == "Title") Title = R.String(V);
    else if (Name == "Options") {
        // The dialog's other behaviour is fixed by its kind here: the
        // overwrite prompt has its own property, read-only boxes are hidden.
        const uint32_t set = R.Set(V, kOpenOptionNames);
        EnableSizing = (set & (1u << kEnableSizingBit)) != 0;
        if (auto* save = dynamic_cast<TSaveDialog*>(this))
            save->OverwritePrompt = (set & (1u << kOverwritePromptBit)) != 0;
    } else if (Name == "OptionsEx") {
        NoPlacesBar = (R.Set(V, {"ofExNoPlacesBar"}) & 1) != 0;
    } else if (Name == "OverwritePrompt" && dynamic_cast<TSaveDialog*>(this)) {
        // The dynamic_cast in the condition has already proved the type. On an open dialog the
        // test fails and the name goes on to the base class.
        static_cast<TSaveDialog*>(this)->OverwritePrompt = R.Boolean(V);
    } else return TCommonDialog::ReadProperty(Name, V, R);
    return true;
}

// The object owns both global memory blocks between runs, so the last pair is freed here.
TPrinterSetupDialog::~TPrinterSetupDialog()
{
    if (FDevMode)
        GlobalFree(FDevMode);
    if (FDevNames)
        GlobalFree(FDevNames);
}

bool TPrinterSetupDialog::Execute()
{
    // The dialog starts from the printer's present settings, and its choice
    // becomes the printer's.
    if (FDevMode)
        GlobalFree(FDevMode);
    if (FDevNames)
        GlobalFree(FDevNames);
    // The fields are cleared before GetDevice because it may throw. The dialog then gets null
    // handles instead of the blocks just freed.
    FDevMode = FDevNames = nullptr;
    try {
        Printer()->GetDevice(FDevNames, FDevMode);
    } catch (const EPrinter&) {
        // No printer chosen yet: the dialog offers the system's default.
    }
    PRINTDLGA pd{};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = OwnerWindow();
    pd.hDevMode = FDevMode;
    pd.hDevNames = FDevNames;
    pd.Flags = PD_PRINTSETUP;
    const BOOL ok = PrintDlgA(&pd);
    // The dialog may have replaced the handles even when cancelled.
    FDevMode = pd.hDevMode;
    // Both handles are taken back before the result is looked at, so that the next Execute or the
    // destructor frees the blocks that are current.
    FDevNames = pd.hDevNames;
    if (ok)
        Printer()->SetDevice(FDevNames, FDevMode);
    return ok != FALSE;
}

// Ties each class to the name that layouts use for it, so this has to run before a layout naming
// one of them is read.
void RegisterDialogs()
{
    RegisterClass<TColorDialog>("TColorDialog");
    RegisterClass<TOpenDialog>("TOpenDialog");
    RegisterClass<TSaveDialog>("TSaveDialog");
    RegisterClass<TPrinterSetupDialog>("TPrinterSetupDialog");
}
