// The merge of a folder listing with the records: what is kept, remade,
// added and dropped, and the totals the listing message reports.
#include "thumbnails/thumb_record.h"

#include "imageio/image_files.h"

#include <gtest/gtest.h>

namespace {

// Checks how a fresh folder listing is merged into the records already held. Made builds old
// records and Listed builds directory entries, both deriving the packed time from the full one, so
// a case can differ in the full time alone. MergeListing then gives the new records, the old index
// of each, the byte total and the count already made. Kept records stay in their old order and new
// files follow them.
constexpr uint32_t kArchive = 0x20, kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolume = 0x08,
                   kDirectory = 0x10, kTemporary = 0x100, kSparse = 0x200, kCompressed = 0x800,
                   kNotIndexed = 0x2000;

// Gives each record a bitmap of its own, so that comparing pointers later shows whose thumbnail
// was carried over.
ThumbRecord Made(const std::string& Name, int64_t Size, uint64_t Time)
{
    ThumbRecord r;
    r.FileName = Name;
    r.FileSize = Size;
    r.FileTimeFull = Time;
    r.FileTime = static_cast<uint32_t>(Time / 20000000); // one packed slot per 2 s
    r.ThumbMade = true;
    r.Bitmap = std::make_shared<TBitmap>();
    return r;
}

// Divides the time just as Made does; equal full times therefore give equal packed times, and an
// unchanged file compares as unchanged.
TListedFile Listed(const std::string& Name, int64_t Size, uint64_t Time, uint32_t Attr = kArchive)
{
    return TListedFile{Name, Size, static_cast<uint32_t>(Time / 20000000), Time, Attr};
}

// Goes through the extension, the same route a file name takes to its format, so the tests need
// not fix any index number.
uint8_t ImageFormatIndexOf(const std::string& Name)
{
    return ImageFormatIndex(ExtractImageExt(Name));
}

std::vector<std::string> Names(const TMergedListing& M)
{
    std::vector<std::string> out;
    for (const ThumbRecord& r : M.Records)
        out.push_back(r.FileName);
    return out;
}

} // namespace

TEST(MergeListing, KeepsRemakesAddsAndDrops)
{
    // The sizes add up to 1000, so each case's Total shows which files were counted: without b and
    // with a 7-byte e it is 100 + 300 + 400 + 7 = 807.
    const std::vector<ThumbRecord> old = {Made("a.jpg", 100, 1000000000), Made("b.jpg", 200, 1000000000),
                                          Made("c.jpg", 300, 1000000000), Made("d.jpg", 400, 1000000000)};
    struct Case {
        const char* Label;
        std::vector<TListedFile> Listing;
        std::vector<std::string> Names;
        // Source holds each record's index in the old list, or -1 for a new file. A changed file
        // keeps its source index and loses only its made state.
        std::vector<int32_t> Source;
        std::vector<bool> Made;
        int64_t Total;
        int32_t Done;
    };
    // In the rewritten case the times 1000000000 and 1000000001 both pack to 50, so only the full
    // time can reveal the change. A change of letter case alone is no change of file: the
    // thumbnail stays and the name takes the listed spelling.
    const Case cases[] = {
        {"nothing changed",
         {Listed("a.jpg", 100, 1000000000), Listed("b.jpg", 200, 1000000000), Listed("c.jpg", 300, 1000000000),
          Listed("d.jpg", 400, 1000000000)},
         {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {0, 1, 2, 3}, {true, true, true, true}, 1000, 4},
        {"b grew",
         {Listed("a.jpg", 100, 1000000000), Listed("b.jpg", 250, 1000000000), Listed("c.jpg", 300, 1000000000),
          Listed("d.jpg", 400, 1000000000)},
         {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {0, 1, 2, 3}, {true, false, true, true}, 1050, 3},
        {"c rewritten with its size within the same two-second slot",
         {Listed("a.jpg", 100, 1000000000), Listed("b.jpg", 200, 1000000000), Listed("c.jpg", 300, 1000000001),
          Listed("d.jpg", 400, 1000000000)},
         {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {0, 1, 2, 3}, {true, true, false, true}, 1000, 3},
        {"b deleted, e new (appended after the kept records)",
         {Listed("a.jpg", 100, 1000000000), Listed("c.jpg", 300, 1000000000), Listed("d.jpg", 400, 1000000000),
          Listed("e.jpg", 7, 5)},
         {"a.jpg", "c.jpg", "d.jpg", "e.jpg"}, {0, 2, 3, -1}, {true, true, true, false}, 807, 3},
        {"a new file listed first still goes to the end",
         {Listed("0.jpg", 1, 5), Listed("a.jpg", 100, 1000000000), Listed("b.jpg", 200, 1000000000),
          Listed("c.jpg", 300, 1000000000), Listed("d.jpg", 400, 1000000000)},
         {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "0.jpg"}, {0, 1, 2, 3, -1}, {true, true, true, true, false}, 1001, 4},
        {"only the letter case of c changed: the record stays, with the new spelling",
         {Listed("a.jpg", 100, 1000000000), Listed("b.jpg", 200, 1000000000), Listed("C.JPG", 300, 1000000000),
          Listed("d.jpg", 400, 1000000000)},
         {"a.jpg", "b.jpg", "C.JPG", "d.jpg"}, {0, 1, 2, 3}, {true, true, true, true}, 1000, 4},
        {"a folder that cannot be searched lists nothing", {}, {}, {}, {}, 0, 0},
        {"folders, volume labels and other extensions are skipped",
         {Listed("a.jpg", 100, 1000000000, kDirectory), Listed("b.jpg", 200, 1000000000, kVolume),
          Listed("notes.txt", 5, 1), Listed("c.jpg", 300, 1000000000)},
         {"c.jpg"}, {2}, {true}, 300, 1},
        {"compressed, temporary, sparse, hidden, system and unindexed files are listed",
         {Listed("a.jpg", 100, 1000000000, kCompressed), Listed("b.jpg", 200, 1000000000, kTemporary),
          Listed("c.jpg", 300, 1000000000, kSparse | kHidden), Listed("d.jpg", 400, 1000000000,
          kSystem | kReadOnly | kNotIndexed)},
         {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {0, 1, 2, 3}, {true, true, true, true}, 1000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        const TMergedListing m = MergeListing(old, c.Listing);
        EXPECT_EQ(Names(m), c.Names);
        EXPECT_EQ(m.SourceIndex, c.Source);
        // Stops here on a wrong count, since the loop below indexes c.Made by record.
        ASSERT_EQ(m.Records.size(), c.Made.size());
        for (size_t i = 0; i < m.Records.size(); ++i) {
            EXPECT_EQ(m.Records[i].ThumbMade, c.Made[i]) << i;
            // A file missing from the listing has no record at all in the result, so every record
            // left is marked present.
            EXPECT_TRUE(m.Records[i].Present) << i;
        }
        EXPECT_EQ(m.Total, c.Total);
        EXPECT_EQ(m.Done, c.Done);
    }
}

TEST(MergeListing, KeptRecordsKeepTheirMarksAndThumbnails)
{
    // Marks sit on the first and last records, with the deleted one between them. Old record 2
    // becomes record 1, so anything still matched by position would show up on the wrong file.
    std::vector<ThumbRecord> old = {Made("a.jpg", 1, 1), Made("b.jpg", 2, 1), Made("c.jpg", 3, 1)};
    old[0].Selected = true;
    old[0].HasExif = true;
    old[0].Copies = {2, 0, 0, 0, 0, 0, 0, 1};
    old[2].Selected = true;
    old[2].Copies[3] = 5;
    old[2].Width = 640;
    old[2].Height = 480;
    old[2].BitsPerPixel = 24;
    old[2].FormatIndex = 3;
    // b, the middle file, was deleted.
    const TMergedListing m = MergeListing(old, {Listed("a.jpg", 1, 1), Listed("c.jpg", 3, 1)});
    ASSERT_EQ(m.Records.size(), 2u);
    EXPECT_TRUE(m.Records[0].Selected);
    EXPECT_TRUE(m.Records[0].HasExif);
    EXPECT_EQ(m.Records[0].Copies, old[0].Copies);
    // Compares the shared pointers, not the pixels: the thumbnail itself must be carried over, not
    // made again.
    EXPECT_EQ(m.Records[0].Bitmap, old[0].Bitmap);
    EXPECT_TRUE(m.Records[1].Selected);
    EXPECT_EQ(m.Records[1].Copies, old[2].Copies);
    EXPECT_EQ(m.Records[1].Bitmap, old[2].Bitmap);
    EXPECT_EQ(m.Records[1].Width, 640);
    EXPECT_EQ(m.Records[1].BitsPerPixel, 24);
    EXPECT_EQ(m.Records[1].FormatIndex, 3);
}

TEST(MergeListing, NewRecordsStartEmpty)
{
    const TMergedListing m = MergeListing({}, {Listed("x.tif", 9, 77), Listed("y.PCX", 8, 78)});
    ASSERT_EQ(m.Records.size(), 2u);
    const ThumbRecord& r = m.Records[0];
    EXPECT_EQ(r.FileSize, 9);
    EXPECT_EQ(r.FileTimeFull, 77u);
    EXPECT_FALSE(r.Selected);
    EXPECT_FALSE(r.ThumbMade);
    EXPECT_FALSE(r.HasExif);
    EXPECT_TRUE(r.Present);
    EXPECT_EQ(r.Copies, TCopyCounts{});
    EXPECT_FALSE(r.Bitmap);
    EXPECT_EQ(r.FormatIndex, ImageFormatIndexOf("x.tif"));
    EXPECT_EQ(m.Records[1].FormatIndex, ImageFormatIndexOf("y.PCX"));
    // Without this, the two checks above would also pass if every extension gave the same index.
    EXPECT_NE(r.FormatIndex, m.Records[1].FormatIndex);
}

TEST(MergeListing, SizesAndTotalsCarry64Bits)
{
    // 3 GiB is 3221225472, above the signed 32-bit limit of 2147483647, and the sum of two is
    // above the unsigned limit of 4294967295 as well.
    constexpr int64_t k3GiB = int64_t(3) << 30;
    const TMergedListing m =
        MergeListing({}, {Listed("big.jpg", k3GiB, 1), Listed("big2.jpg", k3GiB, 1), Listed("s.jpg", 1, 1)});
    EXPECT_EQ(m.Records[0].FileSize, k3GiB);
    EXPECT_EQ(m.Total, 2 * k3GiB + 1);
}

TEST(MergeListing, TwoNamesDifferingInCaseKeepTwoRecords)
{
    // A case-sensitive file system can hold both: each keeps its own record.
    const std::vector<ThumbRecord> old = {Made("A.jpg", 1, 1), Made("a.jpg", 2, 1)};
    // The listing has the names in the other order and the sizes differ. Pairing A.jpg with a.jpg
    // by a caseless match would find 1 against 2 bytes and lose a thumbnail; Done = 2 shows that
    // the exact spelling wins.
    const TMergedListing m = MergeListing(old, {Listed("a.jpg", 2, 1), Listed("A.jpg", 1, 1)});
    EXPECT_EQ(Names(m), (std::vector<std::string>{"A.jpg", "a.jpg"}));
    EXPECT_EQ(m.Done, 2);
}

TEST(MadePercent, DoneTimesHundredDivCount)
{
    // The division cuts off the fraction (100 / 3 = 33), and the result is not held at 100,
    // because records tried again are counted again. A count of 0 gives 0 instead of a division by
    // zero.
    EXPECT_EQ(MadePercent(1, 3), 33);
    EXPECT_EQ(MadePercent(3, 3), 100);
    EXPECT_EQ(MadePercent(4, 3), 133);
    EXPECT_EQ(MadePercent(0, 0), 0);
    // 30000000 x 100 is 3000000000, too large for a signed 32-bit product.
    EXPECT_EQ(MadePercent(30000000, 30000000), 100); // no overflow of Done x 100
}
