// The list view's, tab control's and tooltip's item structures as the
// framework sends them (narrow messages, UTF-8 texts) go to the controls in
// their wide form, so that a name outside the code page shows whole and reads
// back whole.
#include "mfc_private_win.h"
#include "utf8names/utf8_names.h"

#include <commctrl.h>

#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <type_traits>

namespace {

// Sends narrow item messages with UTF-8 texts to list view, tab and tooltip controls in wide form.
// AfxSendItemText finds the kind of control from its window class, and one function per kind picks
// the wide message and converts the structure. Setting a text goes through a wide copy whose text
// pointer is swapped; reading goes through a wide buffer, after which fields and text are copied
// back and the caller's own pointer is restored. True means result holds the control's answer;
// false means the message was not sent and result is untouched.
enum class ItemControl { none, listView, tab, toolTip };

// Goes by the registered class name, so a control with a replaced window procedure is still
// recognised, while a class registered under another name is not. If the name cannot be read, the
// empty buffer matches nothing and the answer is none.
ItemControl ItemControlOf(HWND hWnd) noexcept
{
    wchar_t name[32] = L"";
    ::GetClassNameW(hWnd, name, 32);
    if (lstrcmpiW(name, WC_LISTVIEWW) == 0)
        return ItemControl::listView;
    if (lstrcmpiW(name, WC_TABCONTROLW) == 0)
        return ItemControl::tab;
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0)
        return ItemControl::toolTip;
    return ItemControl::none;
}

// A tooltip's text buffer whose size the message does not give: the
// classic 80 characters of a tool's text.
constexpr size_t kToolTextRoom = 80;

// Bytes of a UTF-8 text that fit in nRoom bytes with a NUL, cut between
// characters.
size_t FittingBytes(const std::string& text, size_t nRoom) noexcept
{
    // No room at all has no place even for the NUL, and nRoom - 1 below would wrap around.
    if (nRoom == 0)
        return 0;
    // With two characters of three bytes each and a room of 6, n starts at 5, on a continuation
    // byte, and steps back to 3: one whole character and space for the NUL.
    size_t n = text.size() < nRoom - 1 ? text.size() : nRoom - 1;
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    return n;
}

// The narrow structure's copy in its wide twin, which differs only in the
// type of its text pointer; the text converted when it is one.
template <class Wide, class Narrow>
struct WideItem {
    // Equal size is what lets the constructor copy the whole structure in one go.
    static_assert(sizeof(Wide) == sizeof(Narrow), "the twins share their layout");
    Wide item;
    // The item points into this string, so the object must stay where it was built until the
    // message has returned.
    std::wstring text;

    WideItem(const Narrow& narrow, LPSTR Narrow::*field, LPWSTR Wide::*wideField, bool hasText)
    {
        // This also copies the narrow text pointer, which stays as it is when there is no text, a
        // null pointer or a resource id.
        std::memcpy(&item, &narrow, sizeof item);
        const LPSTR s = narrow.*field;
        if (!hasText || s == nullptr)
            return;
        // The callback marker is a special pointer value with no text behind it, so it must be
        // caught before the conversion reads from it.
        if (s == LPSTR_TEXTCALLBACKA) {
            item.*wideField = LPSTR_TEXTCALLBACKW;
            return;
        }
        if (IS_INTRESOURCE(s))   // a string resource's id (tooltips)
            return;
        text = Utf8ToWide(s);
        // Works for an empty text too: the pointer then leads to the terminator.
        item.*wideField = &text[0];
    }
};

// A text the control handed back (in the buffer given or its own) into the
// caller's narrow buffer of nRoom bytes; the number of bytes copied.
size_t CopyBack(const wchar_t* got, char* out, size_t nRoom)
{
    // Nothing is written when there is no room, and the count is 0.
    if (out == nullptr || nRoom == 0)
        return 0;
    // A null text from the control gives the caller an empty string.
    const std::string text = got != nullptr ? WideToUtf8(got) : std::string();
    // The count is in bytes, so a single two-byte character counts as 2 although the control
    // handled one unit.
    const size_t n = FittingBytes(text, nRoom);
    text.copy(out, n);
    out[n] = '\0';
    return n;
}

// A request for an item whose text comes back: the wide buffer of as many
// units as the caller has bytes (a text that fits in the bytes fits in the
// units), then the fields and the text back into the caller's structure.
template <class Wide, class Narrow, class Send>
LRESULT GetItem(Narrow* narrow, LPSTR Narrow::*field, LPWSTR Wide::*wideField, int Narrow::*room, bool hasText,
                const Send& send, size_t* copied = nullptr)
{
    Wide item;
    std::memcpy(&item, narrow, sizeof item);
    char* const out = narrow->*field;
    const int nRoom = room != nullptr ? narrow->*room : int(kToolTextRoom);
    // A text is fetched only into a real buffer; a null pointer, the callback marker or a room of
    // 0 still gets the other fields.
    const bool wantText = hasText && out != nullptr && out != LPSTR_TEXTCALLBACKA && nRoom > 0;
    std::wstring buffer;
    if (wantText) {
        // One unit more than the control is told of, since the room field keeps the caller's
        // number.
        buffer.assign(static_cast<size_t>(nRoom) + 1, L'\0');
        item.*wideField = &buffer[0];
    }
    const LRESULT result = send(reinterpret_cast<LPARAM>(&item));
    // The control may point the item at a text of its own instead of filling the buffer, so the
    // pointer is read back after the call and not assumed to be ours.
    const LPWSTR got = item.*wideField;
    // The copy brings every field back but also overwrites the caller's text pointer with the wide
    // one, which the next line undoes.
    std::memcpy(narrow, &item, sizeof item);
    narrow->*field = out;
    if (wantText) {
        // The item's text is supplied on request: the caller gets the narrow marker, the buffer is
        // left alone and the count stays as it was.
        if (got == LPSTR_TEXTCALLBACKW) {
            narrow->*field = LPSTR_TEXTCALLBACKA;
        } else {
            const size_t n = CopyBack(got, out, static_cast<size_t>(nRoom));
            if (copied != nullptr)
                *copied = n;
        }
    }
    return result;
}

bool SendListViewText(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Makes a sender for one wide message. The inner function holds wideMsg by value, because that
    // parameter is gone by the time the sender is used.
    const auto send = [&](UINT wideMsg) {
        return [hWnd, wideMsg, wParam](LPARAM l) { return ::SendMessageW(hWnd, wideMsg, wParam, l); };
    };
    switch (nMsg) {
    case LVM_INSERTITEMA:
    case LVM_SETITEMA:
    case LVM_SETITEMTEXTA: {
        const auto* narrow = reinterpret_cast<const LVITEMA*>(lParam);
        const UINT wideMsg = nMsg == LVM_INSERTITEMA ? LVM_INSERTITEMW
                             : nMsg == LVM_SETITEMA  ? LVM_SETITEMW
                                                     : LVM_SETITEMTEXTW;
        // A null structure is still sent on, so the caller gets the control's own answer to it.
        if (narrow == nullptr) {
            result = ::SendMessageW(hWnd, wideMsg, wParam, 0);
            return true;
        }
        // LVM_SETITEMTEXT has no use for the mask, and CListCtrl::SetItemText leaves it 0, so the
        // text counts regardless. The other two messages go by the mask.
        const bool hasText = nMsg == LVM_SETITEMTEXTA || (narrow->mask & LVIF_TEXT) != 0;
        WideItem<LVITEMW, LVITEMA> wide(*narrow, &LVITEMA::pszText, &LVITEMW::pszText, hasText);
        result = ::SendMessageW(hWnd, wideMsg, wParam, reinterpret_cast<LPARAM>(&wide.item));
        return true;
    }
    case LVM_GETITEMA:
    case LVM_GETITEMTEXTA: {
        auto* narrow = reinterpret_cast<LVITEMA*>(lParam);
        const bool textOnly = nMsg == LVM_GETITEMTEXTA;
        const UINT wideMsg = textOnly ? LVM_GETITEMTEXTW : LVM_GETITEMW;
        if (narrow == nullptr) {
            result = ::SendMessageW(hWnd, wideMsg, wParam, 0);
            return true;
        }
        // The control counts wide units, but the caller needs bytes: CListCtrl::GetItemText uses
        // this number as the length of its string. The count stays 0 when no text was copied.
        size_t copied = 0;
        result = GetItem<LVITEMW>(narrow, &LVITEMA::pszText, &LVITEMW::pszText, &LVITEMA::cchTextMax,
                                  textOnly || (narrow->mask & LVIF_TEXT) != 0, send(wideMsg), &copied);
        // The length of the text copied, in the caller's bytes.
        if (textOnly)
            result = static_cast<LRESULT>(copied);
        return true;
    }
    case LVM_INSERTCOLUMNA:
    case LVM_SETCOLUMNA: {
        const auto* narrow = reinterpret_cast<const LVCOLUMNA*>(lParam);
        const UINT wideMsg = nMsg == LVM_INSERTCOLUMNA ? LVM_INSERTCOLUMNW : LVM_SETCOLUMNW;
        if (narrow == nullptr) {
            result = ::SendMessageW(hWnd, wideMsg, wParam, 0);
            return true;
        }
        WideItem<LVCOLUMNW, LVCOLUMNA> wide(*narrow, &LVCOLUMNA::pszText, &LVCOLUMNW::pszText,
                                            (narrow->mask & LVCF_TEXT) != 0);
        result = ::SendMessageW(hWnd, wideMsg, wParam, reinterpret_cast<LPARAM>(&wide.item));
        return true;
    }
    case LVM_GETCOLUMNA: {
        auto* narrow = reinterpret_cast<LVCOLUMNA*>(lParam);
        if (narrow == nullptr) {
            result = ::SendMessageW(hWnd, LVM_GETCOLUMNW, wParam, 0);
            return true;
        }
        // The message for a column reports success, not a length, so the result passes through
        // unchanged and no count is asked for.
        result = GetItem<LVCOLUMNW>(narrow, &LVCOLUMNA::pszText, &LVCOLUMNW::pszText, &LVCOLUMNA::cchTextMax,
                                    (narrow->mask & LVCF_TEXT) != 0, send(LVM_GETCOLUMNW));
        return true;
    }
    case LVM_FINDITEMA: {
        const auto* narrow = reinterpret_cast<const LVFINDINFOA*>(lParam);
        if (narrow == nullptr) {
            result = ::SendMessageW(hWnd, LVM_FINDITEMW, wParam, 0);
            return true;
        }
        // Converted by hand instead of through WideItem, because this structure's text pointer is
        // to constant characters.
        LVFINDINFOW item;
        static_assert(sizeof item == sizeof *narrow, "the twins share their layout");
        std::memcpy(&item, narrow, sizeof item);
        std::wstring text;
        // The pointer is read only when the flags ask for a text search; in a search by item data
        // it may hold anything.
        if ((narrow->flags & (LVFI_STRING | LVFI_PARTIAL)) != 0 && narrow->psz != nullptr) {
            text = Utf8ToWide(narrow->psz);
            item.psz = text.c_str();
        }
        result = ::SendMessageW(hWnd, LVM_FINDITEMW, wParam, reinterpret_cast<LPARAM>(&item));
        return true;
    }
    case LVM_GETSTRINGWIDTHA: {
        // Here lParam is the text itself and not a structure.
        const std::wstring text = lParam != 0 ? Utf8ToWide(reinterpret_cast<const char*>(lParam)) : std::wstring();
        result = ::SendMessageW(hWnd, LVM_GETSTRINGWIDTHW, wParam, lParam != 0 ? reinterpret_cast<LPARAM>(text.c_str()) : 0);
        return true;
    }
    default:
        return false;
    }
}

bool SendTabText(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (nMsg) {
    case TCM_INSERTITEMA:
    case TCM_SETITEMA: {
        const auto* narrow = reinterpret_cast<const TCITEMA*>(lParam);
        const UINT wideMsg = nMsg == TCM_INSERTITEMA ? TCM_INSERTITEMW : TCM_SETITEMW;
        if (narrow == nullptr) {
            result = ::SendMessageW(hWnd, wideMsg, wParam, 0);
            return true;
        }
        // The tab's index travels in wParam unchanged; the text is converted only if the mask
        // marks it.
        WideItem<TCITEMW, TCITEMA> wide(*narrow, &TCITEMA::pszText, &TCITEMW::pszText, (narrow->mask & TCIF_TEXT) != 0);
        result = ::SendMessageW(hWnd, wideMsg, wParam, reinterpret_cast<LPARAM>(&wide.item));
        return true;
    }
    case TCM_GETITEMA: {
        auto* narrow = reinterpret_cast<TCITEMA*>(lParam);
        if (narrow == nullptr) {
            result = ::SendMessageW(hWnd, TCM_GETITEMW, wParam, 0);
            return true;
        }
        // The sender may hold its variables by reference, as GetItem uses it before this call
        // ends.
        result = GetItem<TCITEMW>(narrow, &TCITEMA::pszText, &TCITEMW::pszText, &TCITEMA::cchTextMax,
                                  (narrow->mask & TCIF_TEXT) != 0,
                                  [&](LPARAM l) { return ::SendMessageW(hWnd, TCM_GETITEMW, wParam, l); });
        return true;
    }
    default:
        return false;
    }
}

bool SendToolTipText(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    UINT wideMsg = 0;
    bool setsText = false, getsText = false;
    switch (nMsg) {
    case TTM_ADDTOOLA: wideMsg = TTM_ADDTOOLW; setsText = true; break;
    case TTM_SETTOOLINFOA: wideMsg = TTM_SETTOOLINFOW; setsText = true; break;
    case TTM_UPDATETIPTEXTA: wideMsg = TTM_UPDATETIPTEXTW; setsText = true; break;
    // Deleting a tool and moving its rectangle go by window and id, so the text pointer is neither
    // converted nor read for them.
    case TTM_DELTOOLA: wideMsg = TTM_DELTOOLW; break;
    case TTM_NEWTOOLRECTA: wideMsg = TTM_NEWTOOLRECTW; break;
    case TTM_GETTOOLINFOA: wideMsg = TTM_GETTOOLINFOW; getsText = true; break;
    case TTM_GETTEXTA: wideMsg = TTM_GETTEXTW; getsText = true; break;
    case TTM_ENUMTOOLSA: wideMsg = TTM_ENUMTOOLSW; getsText = true; break;
    case TTM_GETCURRENTTOOLA: wideMsg = TTM_GETCURRENTTOOLW; getsText = true; break;
    default: return false;
    }
    // Null can be a valid question here: TTM_GETCURRENTTOOL with null just asks whether there is a
    // current tool.
    if (lParam == 0) {
        result = ::SendMessageW(hWnd, wideMsg, wParam, 0);
        return true;
    }
    if (getsText) {
        // GetItem does not fit, because this structure has no field for the buffer's room and its
        // size varies with cbSize.
        auto* narrow = reinterpret_cast<TTTOOLINFOA*>(lParam);
        // TTM_GETTEXT may say the room of its buffer in wParam.
        const size_t room = nMsg == TTM_GETTEXTA && wParam != 0 ? static_cast<size_t>(wParam) : kToolTextRoom;
        TTTOOLINFOW item;
        std::memcpy(&item, narrow, sizeof item);
        char* const out = narrow->lpszText;
        // A resource id in the pointer is not a buffer and must not be written to.
        const bool wantText = out != nullptr && out != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(out);
        std::wstring buffer;
        WPARAM w = wParam;
        if (wantText) {
            buffer.assign(room + 1, L'\0');
            item.lpszText = &buffer[0];
            // Tells the control the true size of the wide buffer: a room of 80 gives 81 units.
            if (nMsg == TTM_GETTEXTA)
                w = room + 1;
        }
        result = ::SendMessageW(hWnd, wideMsg, w, reinterpret_cast<LPARAM>(&item));
        const LPWSTR got = item.lpszText;
        // Only the fields up to the caller's size come back.
        const size_t size = narrow->cbSize != 0 && narrow->cbSize < sizeof item ? narrow->cbSize : sizeof item;
        std::memcpy(narrow, &item, size);
        // The copy above brought the wide pointer along, so the caller's own goes back in.
        narrow->lpszText = out;
        if (wantText) {
            // Three answers are possible: the marker is translated, a resource id leaves the
            // caller's buffer as it was, and a text is converted into it.
            if (got == LPSTR_TEXTCALLBACKW)
                narrow->lpszText = LPSTR_TEXTCALLBACKA;
            else if (!IS_INTRESOURCE(got))
                CopyBack(got, out, room);
        }
        return true;
    }
    const auto* narrow = reinterpret_cast<const TTTOOLINFOA*>(lParam);
    // For messages that set no text, setsText is false and the structure goes over as a plain
    // copy.
    WideItem<TTTOOLINFOW, TTTOOLINFOA> wide(*narrow, &TTTOOLINFOA::lpszText, &TTTOOLINFOW::lpszText, setsText);
    result = ::SendMessageW(hWnd, wideMsg, wParam, reinterpret_cast<LPARAM>(&wide.item));
    return true;
}

} // namespace

bool AfxSendItemText(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The controls' own messages lie above WM_USER, where other classes
    // use the same numbers.
    if (nMsg < WM_USER)
        return false;
    // A control of another class, or a message its function does not list, gives false, and the
    // caller has to send the message in the ordinary way.
    switch (ItemControlOf(hWnd)) {
    case ItemControl::listView:
        return SendListViewText(hWnd, nMsg, wParam, lParam, result);
    case ItemControl::tab:
        return SendTabText(hWnd, nMsg, wParam, lParam, result);
    case ItemControl::toolTip:
        return SendToolTipText(hWnd, nMsg, wParam, lParam, result);
    default:
        return false;
    }
}
