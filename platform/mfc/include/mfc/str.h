// CString: the framework's narrow-character string, a value type that owns
// its buffer. Portable: the native build tests it under the sanitizers.
#pragma once

#include <cstdarg>

#include "win_types.h"
#include "mfc/mfc_export.h"

class MFC_API CString {
public:
    // ---- construction
    CString();
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString(const char* text);            // null gives the empty string
    CString(const char* text, int length);
    CString(char ch, int repeat = 1);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* text);
    CString& operator=(char ch);

    // ---- attributes
    int GetLength() const { return m_length; }
    BOOL IsEmpty() const { return m_length == 0; }
    void Empty();
    char GetAt(int index) const;          // index must lie in [0, length)
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);
    operator const char*() const { return m_data ? m_data : ""; }

    // ---- concatenation
    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    friend MFC_API CString operator+(const CString& a, const CString& b);
    friend MFC_API CString operator+(const CString& a, const char* b);
    friend MFC_API CString operator+(const char* a, const CString& b);
    friend MFC_API CString operator+(const CString& a, char b);

    // ---- comparison: <0, 0, >0 as strcmp; NoCase folds ASCII letters only
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;

    // ---- extraction: out-of-range counts are clamped, never read past the end
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // ---- searching: index of the first match, or -1
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;

    // ---- changing in place
    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();
    int Replace(const char* oldText, const char* newText);   // count replaced

    // ---- formatting (printf rules); the arguments may include this string
    void Format(const char* format, ...);
    void FormatV(const char* format, va_list args);

    // ---- raw buffer access for C APIs that fill a char array
    char* GetBuffer(int minLength);        // room for minLength chars and a NUL
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);   // -1: up to the first NUL

#ifdef _WIN32
    // The text of a string-table entry of the program; FALSE (and empty)
    // when there is none.
    BOOL LoadString(UINT id);
#endif

private:
    void Assign(const char* text, int length);
    void Append(const char* text, int length);
    void Reserve(int capacity);   // keeps the contents

    char* m_data;        // owned, NUL-terminated; null while empty and unallocated
    int m_length;        // characters before the terminator
    int m_capacity;      // characters the buffer holds besides the terminator
};

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
inline bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
