// CString: the owned narrow-character buffer and its operations.
#include "mfc/str.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Implements a string that owns one heap buffer of m_capacity + 1 bytes, or none at all when
// m_data is null and both counts are 0. Outside a GetBuffer and ReleaseBuffer pair the text ends
// with a 0 at m_length. Constructors, assignments and += go through Assign, Append or Reserve,
// which fill a new buffer before freeing the old one. Case and space handling knows ASCII only, so
// other bytes, such as those of UTF-8 letters, pass unchanged.
bool IsAsciiSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

char AsciiUpper(char ch) { return (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch; }
char AsciiLower(char ch) { return (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch; }

int TextLength(const char* text)
{
    // Null counts as an empty text, which is why assignment, += and Replace accept it.
    if (!text)
        return 0;
    const size_t n = std::strlen(text);
    // Lengths are int as in the framework's interface; longer texts are a
    // programming error, not something a file can cause.
    assert(n <= size_t(std::numeric_limits<int>::max() / 2));
    return int(n);
}

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}   // namespace

CString::CString() : m_data(nullptr), m_length(0), m_capacity(0) {}

CString::CString(const CString& other) : CString() { Assign(other, other.m_length); }

CString::CString(CString&& other) noexcept : m_data(other.m_data), m_length(other.m_length), m_capacity(other.m_capacity)
{
    // The source gives up the buffer, so its destructor frees nothing and it remains usable as an
    // empty string.
    other.m_data = nullptr;
    other.m_length = 0;
    other.m_capacity = 0;
}

CString::CString(const char* text) : CString() { Assign(text, TextLength(text)); }

CString::CString(const char* text, int length) : CString()
{
    // The length is not checked against the text, so the caller must have that many readable
    // bytes. Zero bytes among them are copied too.
    Assign(text, text ? (length < 0 ? 0 : length) : 0);
}

CString::CString(char ch, int repeat) : CString()
{
    if (repeat <= 0)
        return;
    Reserve(repeat);
    std::memset(m_data, ch, size_t(repeat));
    m_length = repeat;
    m_data[m_length] = 0;
}

CString::~CString() { delete[] m_data; }

CString& CString::operator=(const CString& other)
{
    if (this != &other)
        Assign(other, other.m_length);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept
{
    // Without this test, moving a string onto itself would free the buffer it is about to take.
    if (this == &other)
        return *this;
    delete[] m_data;
    m_data = other.m_data;
    m_length = other.m_length;
    m_capacity = other.m_capacity;
    other.m_data = nullptr;
    other.m_length = 0;
    other.m_capacity = 0;
    return *this;
}

CString& CString::operator=(const char* text)
{
    Assign(text, TextLength(text));
    return *this;
}

CString& CString::operator=(char ch)
{
    Assign(&ch, 1);
    return *this;
}

void CString::Empty()
{
    // The memory is released, not just the length reset, so pointers obtained earlier are no
    // longer valid.
    delete[] m_data;
    m_data = nullptr;
    m_length = 0;
    m_capacity = 0;
}

char CString::GetAt(int index) const
{
    assert(index >= 0 && index < m_length);
    return m_data[index];
}

void CString::SetAt(int index, char ch)
{
    // The terminator's position is not a valid index, so the closing 0 can't be overwritten here.
    assert(index >= 0 && index < m_length);
    m_data[index] = ch;
}

// The source may lie inside this string's own buffer (s = s.Mid(1) builds a
// copy first, but s.Assign(s + 1) would not), so the new contents are built
// before the old buffer goes.
void CString::Assign(const char* text, int length)
{
    // An empty result holds no buffer, so m_data can be null after any assignment; code that uses
    // it directly must allow for that.
    if (length <= 0) {
        Empty();
        return;
    }
    char* fresh = new char[size_t(length) + 1];
    std::memcpy(fresh, text, size_t(length));
    fresh[length] = 0;
    delete[] m_data;
    m_data = fresh;
    m_length = length;
    m_capacity = length;
}

void CString::Append(const char* text, int length)
{
    if (length <= 0)
        return;
    // There is room, so the text is added in place. It may come from this very buffer, as in s +=
    // s.
    if (m_data && m_length + length <= m_capacity) {
        std::memmove(m_data + m_length, text, size_t(length));
    } else {
        // Grow geometrically so repeated += stays linear.
        int capacity = m_capacity > 0 ? m_capacity : 15;
        // Capacity doubles from 15: appending 40 characters to a string without a buffer goes
        // through 30 to 60.
        while (capacity < m_length + length)
            capacity *= 2;
        char* fresh = new char[size_t(capacity) + 1];
        if (m_length > 0)
            std::memcpy(fresh, m_data, size_t(m_length));
        std::memcpy(fresh + m_length, text, size_t(length));   // text may be in the old buffer
        delete[] m_data;
        m_data = fresh;
        m_capacity = capacity;
    }
    m_length += length;
    m_data[m_length] = 0;
}

void CString::Reserve(int capacity)
{
    // A string without a buffer gets one even for capacity 0, so GetBuffer and GetBufferSetLength
    // return a writable, terminated buffer.
    if (m_data && capacity <= m_capacity)
        return;
    if (capacity < m_capacity)
        capacity = m_capacity;
    char* fresh = new char[size_t(capacity) + 1];
    if (m_data)
        std::memcpy(fresh, m_data, size_t(m_length) + 1);
    else
        fresh[0] = 0;
    delete[] m_data;
    m_data = fresh;
    m_capacity = capacity;
}

CString& CString::operator+=(const CString& other)
{
    Append(other, other.m_length);
    return *this;
}

CString& CString::operator+=(const char* text)
{
    Append(text, TextLength(text));
    return *this;
}

CString& CString::operator+=(char ch)
{
    Append(&ch, 1);
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, const char* b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const char* a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b)
{
    CString result(a);
    result += b;
    return result;
}

int CString::Compare(const char* text) const
{
    return std::strcmp(*this, text ? text : "");
}

int CString::CompareNoCase(const char* text) const
{
    const char* a = *this;
    const char* b = text ? text : "";
    for (;; ++a, ++b) {
        // Bytes are compared as unsigned, so those above 127 sort after ASCII. "File" and "file"
        // give 0, "a" and "B" give 97 - 98 = -1.
        const int ca = static_cast<unsigned char>(AsciiLower(*a));
        const int cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

CString CString::Mid(int first) const { return Mid(first, m_length); }

CString CString::Mid(int first, int count) const
{
    // The start is limited first, so that the room left for the count can't be negative. For
    // "hello", Mid(3, 10) gives "lo" and Mid(9, 1) an empty string.
    first = Clamp(first, 0, m_length);
    count = Clamp(count, 0, m_length - first);
    return CString(static_cast<const char*>(*this) + first, count);
}

CString CString::Left(int count) const { return CString(*this, Clamp(count, 0, m_length)); }

CString CString::Right(int count) const
{
    count = Clamp(count, 0, m_length);
    return CString(static_cast<const char*>(*this) + m_length - count, count);
}

int CString::Find(char ch, int start) const
{
    // An empty string fails this test for every start, so a null m_data is never searched.
    if (start < 0 || start >= m_length)
        return -1;
    const void* hit = std::memchr(m_data + start, ch, size_t(m_length - start));
    return hit ? int(static_cast<const char*>(hit) - m_data) : -1;
}

int CString::Find(const char* sub, int start) const
{
    // Unlike the search for a character, a start at the very end is allowed; an empty sub is found
    // there.
    if (!sub || start < 0 || start > m_length)
        return -1;
    const char* text = *this;
    const char* hit = std::strstr(text + start, sub);
    return hit ? int(hit - text) : -1;
}

int CString::ReverseFind(char ch) const
{
    for (int i = m_length - 1; i >= 0; --i)
        if (m_data[i] == ch)
            return i;
    return -1;
}

void CString::MakeUpper()
{
    for (int i = 0; i < m_length; ++i)
        m_data[i] = AsciiUpper(m_data[i]);
}

void CString::MakeLower()
{
    for (int i = 0; i < m_length; ++i)
        m_data[i] = AsciiLower(m_data[i]);
}

void CString::TrimLeft()
{
    int skip = 0;
    while (skip < m_length && IsAsciiSpace(m_data[skip]))
        ++skip;
    // This also leaves before a null buffer could be touched, since an empty string skips nothing.
    if (skip == 0)
        return;
    // The extra byte moves the terminator along with the text.
    std::memmove(m_data, m_data + skip, size_t(m_length - skip) + 1);
    m_length -= skip;
}

void CString::TrimRight()
{
    const int before = m_length;
    while (m_length > 0 && IsAsciiSpace(m_data[m_length - 1]))
        --m_length;
    if (m_length != before)
        m_data[m_length] = 0;
}

int CString::Replace(const char* oldText, const char* newText)
{
    const int oldLength = TextLength(oldText);
    // An empty oldText would match at the same place forever.
    if (oldLength == 0)
        return 0;
    const int newLength = TextLength(newText);
    const char* text = *this;
    CString result;
    int count = 0;
    int from = 0;
    // The search runs over the original text and resumes behind each match, so inserted text is
    // never searched. Replacing "aa" by "b" in "aaa" matches at 0, finds nothing from 2, and gives
    // "ba" with a count of 1.
    for (int at = Find(oldText, 0); at >= 0; at = Find(oldText, from)) {
        result.Append(text + from, at - from);
        result.Append(newText, newLength);
        from = at + oldLength;
        ++count;
    }
    if (count == 0)
        return 0;
    // The rest after the last match. Until the move below this string is unchanged, so newText may
    // point into it.
    result.Append(text + from, m_length - from);
    *this = static_cast<CString&&>(result);
    return count;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    if (!format) {
        Empty();
        return;
    }
    va_list measure;
    // A va_list can be read only once, so the measuring pass uses a copy and the real one is kept
    // for the output.
    va_copy(measure, args);
    // With no buffer, vsnprintf only returns the length needed, without the terminator.
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {   // empty result, or an encoding error in the C library
        Empty();
        return;
    }
    // Formatted into a fresh buffer: an argument may be this very string.
    char* fresh = new char[size_t(length) + 1];
    std::vsnprintf(fresh, size_t(length) + 1, format, args);
    delete[] m_data;
    m_data = fresh;
    m_length = length;
    m_capacity = length;
}

char* CString::GetBuffer(int minLength)
{
    // Text and length stay as they are. After writing, the caller must call ReleaseBuffer so that
    // m_length fits the new contents; the pointer holds until the buffer is next replaced.
    Reserve(minLength < 0 ? 0 : minLength);
    return m_data;
}

char* CString::GetBufferSetLength(int length)
{
    if (length < 0)
        length = 0;
    Reserve(length);
    // When the string grows, the bytes behind the old text are not set; the caller has to fill
    // them.
    m_length = length;
    m_data[length] = 0;
    return m_data;
}

void CString::ReleaseBuffer(int newLength)
{
    if (!m_data)
        return;
    if (newLength < 0) {
        // The caller's C API wrote a terminated text; never look past the buffer.
        const void* nul = std::memchr(m_data, 0, size_t(m_capacity) + 1);
        // If no 0 is found the text fills the whole capacity, and the spare last byte takes the
        // terminator.
        newLength = nul ? int(static_cast<const char*>(nul) - m_data) : m_capacity;
    }
    m_length = Clamp(newLength, 0, m_capacity);
    m_data[m_length] = 0;
}
