// How ReadImage tells paths and URLs apart.
#include "tagloom/source_path.h"

#include <gtest/gtest.h>

using tagloom::ClassifySourcePath;
using tagloom::SourceKind;

TEST(SourcePath, KindsAndLocalPaths)
{
    struct Case {
        const char* in;
        SourceKind kind;
        const char* path;
    };
    // Four characters are the least that count as a path. Schemes match in either case but only at
    // the start, so "xhttp:" is a local name. A file: URL loses its prefix and leading slashes,
    // its slashes become backslashes and %20 becomes a blank, while %2C stays as it is.
    const Case cases[] = {
        {"", SourceKind::TooShort, ""},
        {"a.j", SourceKind::TooShort, "a.j"},
        {"a.jp", SourceKind::LocalFile, "a.jp"},
        {"C:\\photos\\a.jpg", SourceKind::LocalFile, "C:\\photos\\a.jpg"},
        {"http://127.0.0.1/a.jpg", SourceKind::Internet, "http://127.0.0.1/a.jpg"},
        {"HTTPS://host/a.jpg", SourceKind::Internet, "HTTPS://host/a.jpg"},
        {"ftp://host/a.jpg", SourceKind::Internet, "ftp://host/a.jpg"},
        {"Gopher://host/a", SourceKind::Internet, "Gopher://host/a"},
        {"xhttp://host/a.jpg", SourceKind::LocalFile, "xhttp://host/a.jpg"},
        {"file:///C:/My%20Pictures/a.jpg", SourceKind::LocalFile, "C:\\My Pictures\\a.jpg"},
        {"file:C:/a%2Cb.jpg", SourceKind::LocalFile, "C:\\a%2Cb.jpg"},
        {"file:Z:/tmp/x%20y%20z.jpg", SourceKind::LocalFile, "Z:\\tmp\\x y z.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const auto result = ClassifySourcePath(c.in);
        EXPECT_EQ(result.kind, c.kind);
        // Except for file: URLs the path must come back unchanged, even when it is too short.
        EXPECT_EQ(result.path, c.path);
    }
}
