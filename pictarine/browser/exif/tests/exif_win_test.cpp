// TExif against the real Tagloom, registered by regsvr32 in the test prefix,
// with exiftool's verdict on the fixtures; and its failures, with a
// connector that cannot connect and an object whose calls fail.
#include "exif/exif_win.h"

#include "tagloom/tagloom_exif.h"

#include "testsupport/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

// Tries TExif in two ways: against the registered server with image fixtures, whose expected
// answers come from text files beside them, and against connectors and an object that fail on
// purpose. Fixture gives the server a Windows path, while Lines opens the expected answers by
// their Unix path. ComEnvironment enters COM before the first test and leaves it after the last,
// and each TExif lives inside one test, so its reference is gone by then.
std::string Fixture(const std::string& Name)
{
    // A fixtures folder of /x turns "tagged.jpg" into Z:\x\tagged.jpg.
    std::string path = "Z:" + std::string(EXIF_FIXTURES) + "/" + Name;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Blank lines are dropped. A file that cannot be opened gives an empty list and no error, so the
// callers check the size before they rely on it.
std::vector<std::string> Lines(const std::string& UnixPath)
{
    std::ifstream in(UnixPath);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

class ComEnvironment : public ::testing::Environment {
public:
    // SUCCEEDED also accepts S_FALSE, the answer when the thread has already entered COM.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};
// googletest takes ownership of the environment and deletes it, so nothing here may. The
// initializer registers it before the tests run.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// An Exif object whose every call fails, counting its references.
class TFailingExif : public IExif {
public:
    // Starts at 1 for the test's own reference. The object lives on the stack, so Release only
    // counts and never deletes.
    ULONG Refs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** Out) override { return *Out = nullptr, E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // A late-bound read starts by looking up its name, so the text properties already fail here.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ReadImage(BSTR, short*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE get_MainExifName(VARIANT*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE get_MainExifInfo(VARIANT*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE get_MakerExifName(VARIANT*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE get_MakerExifInfo(VARIANT*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE get_MainUbound(short*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE get_MakerUbound(short*) override { return E_FAIL; }
};

} // namespace

TEST(TExif, ConnectsOnFirstUse)
{
    TExif exif;
    // Constructing a TExif must not reach for the server; the first ReadImage does.
    EXPECT_FALSE(exif.Connected());
    int16_t status = -99;
    ASSERT_TRUE(exif.ReadImage(Fixture("tagged.jpg"), status)) << "is Tagloom registered?";
    EXPECT_TRUE(exif.Connected());
}

TEST(TExif, BadgesAsExiftoolSees)
{
    const std::vector<std::string> tagged = Lines(std::string(EXIF_FIXTURES) + "/has_exif.txt");
    // Without this check an unreadable list would make every fixture count as one without EXIF
    // data.
    ASSERT_FALSE(tagged.empty());
    const std::set<std::string> withExif(tagged.begin(), tagged.end());
    // One object serves all the files, so an answer left over from the file before would show up
    // as a wrong badge.
    TExif exif;
    for (const char* name : {"tagged.jpg", "plain.jpg", "picture.png", "fake.jpg", "cut.jpg", "missing.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(exif.HasExif(Fixture(name)), withExif.count(name) == 1);
    }
}

TEST(TExif, ReadsTheArraysByName)
{
    TExif exif;
    TExifTexts names, values;
    // Before any read the object holds no arrays: no information.
    EXPECT_FALSE(exif.MainExifInfo(values));
    EXPECT_TRUE(values.empty());
    int16_t status = 0;
    ASSERT_TRUE(exif.ReadImage(Fixture("tagged.jpg"), status));
    EXPECT_GT(status, 0);
    int16_t bound = 0;
    ASSERT_TRUE(exif.MainUbound(bound));
    // The arrays count from 1, so a bound of 89 means 89 elements, the last at [88].
    EXPECT_EQ(bound, 89);
    ASSERT_TRUE(exif.MainExifName(names));
    ASSERT_TRUE(exif.MainExifInfo(values));
    ASSERT_EQ(names.size(), 89u);
    // The sizes must match before a position found in names may index values.
    ASSERT_EQ(values.size(), 89u);
    // The make, as exiftool reads it, under the name "Make".
    const std::vector<std::string> make = Lines(std::string(EXIF_FIXTURES) + "/make.txt");
    ASSERT_EQ(make.size(), 1u);
    const auto at = std::find(names.begin(), names.end(), "Make");
    ASSERT_NE(at, names.end());
    // Names and values run in parallel: the position of "Make" in one picks its value in the
    // other.
    EXPECT_EQ(values[at - names.begin()], make[0]);
    // A second read gives the caller a second, equal copy.
    TExifTexts again;
    ASSERT_TRUE(exif.MainExifInfo(again));
    EXPECT_EQ(again, values);
    int16_t makerBound = -1;
    EXPECT_TRUE(exif.MakerUbound(makerBound));
    // The start value of -1 shows that the call wrote a bound; 0 is accepted.
    EXPECT_GE(makerBound, 0);
}

TEST(TExif, FailuresMeanNoInformation)
{
    // The values 7 and "stale" are there to be overwritten: a failed ReadImage must leave status
    // 0, and a failed array read an empty list.
    int16_t status = 7, bound = 7;
    TExifTexts texts{"stale"};
    {
        SCOPED_TRACE("the class is not registered");
        int attempts = 0;
        TExif exif([&](IExif** Out) { return ++attempts, *Out = nullptr, REGDB_E_CLASSNOTREG; });
        EXPECT_FALSE(exif.ReadImage(Fixture("tagged.jpg"), status));
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(exif.MainUbound(bound));
        EXPECT_FALSE(exif.MainExifName(texts));
        EXPECT_TRUE(texts.empty());
        EXPECT_FALSE(exif.HasExif(Fixture("tagged.jpg")));
        // ReadImage, MainUbound, MainExifName and HasExif make the four attempts.
        EXPECT_EQ(attempts, 4); // each call tries again
        EXPECT_FALSE(exif.Connected());
    }
    {
        SCOPED_TRACE("every call fails");
        TFailingExif failing;
        {
            // The connector owes TExif a reference of its own, hence AddRef before the pointer is
            // handed out: the count goes from 1 to 2 and must come back to 1.
            TExif exif([&](IExif** Out) { return failing.AddRef(), *Out = &failing, S_OK; });
            EXPECT_FALSE(exif.ReadImage(Fixture("tagged.jpg"), status));
            EXPECT_FALSE(exif.MakerUbound(bound));
            EXPECT_FALSE(exif.MakerExifInfo(texts));
            EXPECT_FALSE(exif.HasExif(Fixture("tagged.jpg")));
        }
        // Read after the inner block, so that the destructor of TExif has run as well.
        EXPECT_EQ(failing.Refs, 1u); // every reference it took was given back
    }
    {
        SCOPED_TRACE("a connector that raises");
        // The return type is spelled out because a body that only throws would be deduced as void,
        // which TExifConnector does not accept.
        TExif exif([](IExif**) -> HRESULT { throw std::runtime_error("no"); });
        EXPECT_FALSE(exif.ReadImage(Fixture("tagged.jpg"), status));
    }
}
