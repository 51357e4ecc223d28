// CString: extraction, searching, comparison, formatting and buffer access,
// with the aliasing cases (a string built from itself) that copy-free code gets wrong.
#include "mfc/str.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// Calls CString operations with ordinary and extreme arguments and compares text, length, index or
// sign with fixed values. Where a table holds results, the calls run while the table is built and
// the loop only compares, with the label naming the failed row. The tests share no state, but
// inside the tests on self-reference, trimming and buffers each step works on the text the
// previous one left, so those steps cannot be reordered.
TEST(CStringTest, ExtractionClampsToTheText)
{
    const CString s("morph.jpeg");
    // The text has 10 characters with the dot at 5, so Mid(6) starts at the "j". A negative first
    // counts as 0 and does not shorten the count, so Mid(-3, 2) gives "mo"; a negative count gives
    // an empty string.
    struct Row {
        const char* label;
        CString got;
        const char* want;
    } rows[] = {
        {"Mid from 6", s.Mid(6), "jpeg"},
        {"Mid from 0 count 5", s.Mid(0, 5), "morph"},
        {"Mid count past the end", s.Mid(6, 100), "jpeg"},
        {"Mid first past the end", s.Mid(11), ""},
        {"Mid negative first", s.Mid(-3, 2), "mo"},
        {"Mid negative count", s.Mid(2, -1), ""},
        {"Left 5", s.Left(5), "morph"},
        {"Left past the end", s.Left(50), "morph.jpeg"},
        {"Left negative", s.Left(-1), ""},
        {"Right 4", s.Right(4), "jpeg"},
        {"Right past the end", s.Right(50), "morph.jpeg"},
        {"Right 0", s.Right(0), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_STREQ(r.got, r.want);
        // The stored length is checked apart from the text, since a string comparison stops at the
        // first NUL and would miss a length that is too large.
        EXPECT_EQ(r.got.GetLength(), int(std::strlen(r.want)));
    }
}

TEST(CStringTest, FindAndReverseFind)
{
    const CString s("C:\\dir\\a.b.mor");
    // The dots are at 8 and 10, the backslashes at 2 and 6, and the length is 14. A negative start
    // finds nothing here, while Mid takes a negative first as 0. An empty text is found at the
    // start position itself, even at 14, the end.
    struct Row {
        const char* label;
        int got;
        int want;
    } rows[] = {
        {"char", s.Find('.'), 8},
        {"char from start", s.Find('.', 9), 10},
        {"char missing", s.Find('#'), -1},
        {"char start past the end", s.Find('.', 40), -1},
        {"char negative start", s.Find('.', -1), -1},
        {"text", s.Find("dir"), 3},
        {"text from start", s.Find("\\", 3), 6},
        {"text missing", s.Find("xyz"), -1},
        {"empty text", s.Find(""), 0},
        {"text start at the end", s.Find("", s.GetLength()), s.GetLength()},
        {"reverse char", s.ReverseFind('.'), 10},
        {"reverse backslash", s.ReverseFind('\\'), 6},
        {"reverse missing", s.ReverseFind('#'), -1},
        {"on the empty string", CString().Find('a'), -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(r.got, r.want);
    }
}

TEST(CStringTest, ComparisonsOrderLikeStrcmp)
{
    struct Row {
        const char* a;
        const char* b;
        int sign;          // of Compare
        int signNoCase;    // of CompareNoCase
    } rows[] = {
        {"abc", "abc", 0, 0},
        {"abc", "abd", -1, -1},
        {"ABC", "abc", -1, 0},
        {"morph.AVI", "MORPH.avi", 1, 0},
        {"", "", 0, 0},
        {"", "a", -1, -1},
        {"ab", "a", 1, 1},
        {"\xe9", "a", 1, 1},   // bytes above 127 compare unsigned
    };
    // Only the sign of a comparison is fixed, not its size, so results are reduced to -1, 0 or 1
    // before they are checked.
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " vs " + r.b);
        const CString a(r.a);
        EXPECT_EQ(sign(a.Compare(r.b)), r.sign);
        EXPECT_EQ(sign(a.CompareNoCase(r.b)), r.signNoCase);
        EXPECT_EQ(a == r.b, r.sign == 0);
        // The right side is a CString here and a plain char pointer in the lines around it, so
        // both forms of operand are covered.
        EXPECT_EQ(a != CString(r.b), r.sign != 0);
        EXPECT_EQ(a < r.b, r.sign < 0);
    }
    // A null pointer compares equal to the empty string; the cast makes it a char pointer.
    EXPECT_TRUE(CString() == static_cast<const char*>(nullptr));
}

TEST(CStringTest, FormatGivesPrintfResults)
{
    struct Row {
        const char* label;
        CString got;
        const char* want;
    };
    CString a, b, c, d, e;
    a.Format("temp%03d.gif", 7);
    b.Format("%.2f", 49 / 100.0);
    c.Format("X = %.0f Y = %.0f", 12.4, 7.6);
    // The hexadecimal argument is printed in decimal: 0xE821 is 232 * 256 + 33 = 59425.
    d.Format("%s-RBar-%d", "Bars", 0xE821);
    e.Format("%s", "");
    const Row rows[] = {
        {"zero-padded frame", a, "temp007.gif"},
        {"two decimals", b, "0.49"},
        {"rounded floats", c, "X = 12 Y = 8"},
        {"text and int", d, "Bars-RBar-59425"},
        {"empty result", e, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_STREQ(r.got, r.want);
    }

    CString longText;
    // The number is padded to 500 digits, 499 zeros and a 1, and the "x" makes 501. The result
    // must grow to fit and end in "01".
    longText.Format("%s%0500d", "x", 1);
    EXPECT_EQ(longText.GetLength(), 501);
    EXPECT_EQ(longText.Right(2), "01");
}

TEST(CStringTest, OperationsOnItselfKeepTheText)
{
    CString s("abc");
    // The appended text lies in the buffer that has to grow, so it must stay readable until it has
    // been copied.
    s += s;
    EXPECT_STREQ(s, "abcabc");
    s = s.Mid(1, 3);
    EXPECT_STREQ(s, "bca");
    // Both arguments point into the string that receives the result, so the new text has to be
    // complete before the old buffer is overwritten or freed.
    s.Format("%s|%s", static_cast<const char*>(s), static_cast<const char*>(s));
    EXPECT_STREQ(s, "bca|bca");
    // Adding 4 skips "bca|", so source and target overlap in one buffer and the copy must allow
    // for that.
    s = static_cast<const char*>(s) + 4;   // assigning a tail of its own buffer
    EXPECT_STREQ(s, "bca");
    const CString& same = s;
    // Source and target are the same object, so the assignment must not release the text before it
    // copies it.
    s = same;
    EXPECT_STREQ(s, "bca");
    s = s + s + 'x';
    EXPECT_STREQ(s, "bcabcax");
}

TEST(CStringTest, CaseTrimAndReplace)
{
    CString s("  Morph.avi\t\n");
    s.TrimLeft();
    EXPECT_STREQ(s, "Morph.avi\t\n");
    s.TrimRight();
    EXPECT_STREQ(s, "Morph.avi");
    s.MakeUpper();
    EXPECT_STREQ(s, "MORPH.AVI");
    s.MakeLower();
    EXPECT_STREQ(s, "morph.avi");

    // The search goes on behind each replacement: "aaaa" gives two matches and "aa", which is not
    // searched again. An empty search text matches nothing, so the count is 0 and the text stays
    // as it was.
    struct Row {
        const char* text;
        const char* from;
        const char* to;
        int count;
        const char* want;
    } rows[] = {
        {"a#b#c", "#", "_", 2, "a_b_c"},
        {"aaaa", "aa", "a", 2, "aa"},
        {"abc", "x", "y", 0, "abc"},
        {"abc", "", "y", 0, "abc"},
        {"abc", "b", "", 1, "ac"},
        {"abc", "abc", "longer text", 1, "longer text"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        CString t(r.text);
        EXPECT_EQ(t.Replace(r.from, r.to), r.count);
        EXPECT_STREQ(t, r.want);
    }
}

TEST(CStringTest, BufferFilledByCApi)
{
    CString s("old");
    // GetBuffer(255) leaves room for 255 characters and the NUL, hence the 256 below. The length
    // is not up to date until ReleaseBuffer has counted the new text.
    char* buffer = s.GetBuffer(255);
    std::snprintf(buffer, 256, "%s\\%s", "C:\\folder", "file.mor");
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "C:\\folder\\file.mor");
    EXPECT_EQ(s.GetLength(), 18);

    // A C API that filled the whole buffer without a terminator: the length
    // stops at the buffer's end instead of reading past it.
    CString full;
    char* raw = full.GetBuffer(8);
    // Nine bytes fill the 8 characters asked for and the terminator's place as well, so
    // ReleaseBuffer finds no NUL and has to put one at 8.
    std::memset(raw, 'z', 9);
    full.ReleaseBuffer();
    EXPECT_EQ(full.GetLength(), 8);
    EXPECT_STREQ(full, "zzzzzzzz");

    CString cut("abcdef");
    // Asking for 0 characters keeps the text already there, so ReleaseBuffer(3) cuts "abcdef" to
    // "abc".
    cut.GetBuffer(0);
    cut.ReleaseBuffer(3);
    EXPECT_STREQ(cut, "abc");
    cut.ReleaseBuffer(100);   // longer than the buffer: clamped
    // Only the upper bound is checked: the buffer was made for 6 characters, and the length may
    // not go beyond them.
    EXPECT_LE(cut.GetLength(), 6);

    CString sized;
    // GetBufferSetLength fixes the length at 4 beforehand, so the copy needs neither a NUL nor a
    // ReleaseBuffer call.
    std::memcpy(sized.GetBufferSetLength(4), "wxyz", 4);
    EXPECT_STREQ(sized, "wxyz");
}

TEST(CStringTest, EmptyAndMovedFromStringsStayUsable)
{
    CString a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_STREQ(a, "");
    CString b("text");
    // The cast to an rvalue reference selects the move constructor, as std::move would.
    CString c(static_cast<CString&&>(b));
    EXPECT_STREQ(c, "text");
    EXPECT_STREQ(b, "");   // NOLINT: moved-from stays valid and empty
    b += "again";
    EXPECT_STREQ(b, "again");
    c.Empty();
    EXPECT_EQ(c.GetLength(), 0);
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_EQ(CString("abc", 2), "ab");
    EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
    CString d("xy");
    d.SetAt(1, 'z');
    EXPECT_EQ(d[1], 'z');
}

}   // namespace
