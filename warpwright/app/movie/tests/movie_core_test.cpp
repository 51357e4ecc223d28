// The movie's portable rules: names, frame positions and files, rookwell's
// arguments, the octree quantiser and the nearest colour, and the frames as
// DIB and as GIF image.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "movie/movie_format.h"
#include "movie_frame_image.h"
#include "movie/movie_frames.h"
#include "octree_palette.h"
#include "rookwell_arguments.h"

namespace {

// Checks the movie code rule by rule, largely through tables of inputs and expected results, with
// SCOPED_TRACE naming the row in a failure. The octree and image tests share helpers: Quad makes a
// colour, Dib packs a bitmap in memory, PaletteOf reads a quantiser's result, and Key turns a
// colour into one number so that colours can be compared and kept in sets. Random colours come
// from generators with fixed seeds, so a failure repeats on the next run. The tests share no state
// and can run in any order.
TEST(MovieNames, StoredNames)
{
    struct Row {
        std::string entered;
        int format;
        const char* stored; // nullptr: refused
    } rows[] = {
        {"Morph", MOVIE_AVI, "MORPH.avi"},
        {"clip.avi", MOVIE_AVI, "CLIP.AVI"},
        {"clip.Avi", MOVIE_AVI, "CLIP.AVI"},
        {"clip.gif", MOVIE_AVI, "CLIP.GIF.avi"},
        {"anim", MOVIE_GIF, "ANIM.gif"},
        {"anim.GIF", MOVIE_GIF, "ANIM.GIF"},
        {"C:\\out\\Flash", MOVIE_SWF, "C:\\OUT\\FLASH.swf"},
        {"f.swf", MOVIE_SWF, "F.SWF"},
        {"clip", MOVIE_BMP_SEQUENCE, "CLIP"},
        {"clip.bmp", MOVIE_BMP_SEQUENCE, "CLIP"},
        {"clip.jpg", MOVIE_BMP_SEQUENCE, "CLIP.JPG"},
        {"clip.jpg", MOVIE_JPEG_SEQUENCE, "CLIP"},
        {"x.gif", MOVIE_JPEG_SEQUENCE, "X.GIF"}, // only a final ".JPG" goes
        {"clip.gif", MOVIE_GIF_SEQUENCE, "CLIP"},
        {".bmp", MOVIE_BMP_SEQUENCE, nullptr}, // nothing left of the folder's name
        {"", MOVIE_AVI, nullptr},
        {"clip", 6, nullptr},
        {"clip", -1, nullptr},
        {std::string(251, 'a'), MOVIE_AVI, nullptr}, // set below
        {std::string(252, 'a'), MOVIE_AVI, nullptr},
        {std::string(256, 'a'), MOVIE_GIF, nullptr},
        // Only ASCII letters are upper-cased; the others stay as they are.
        {"\xC3\xA9t\xC3\xA9 \xE5\x9B\xBE", MOVIE_AVI, "\xC3\xA9T\xC3\xA9 \xE5\x9B\xBE.avi"},
        {"D:\\\xC3\xA9t\xC3\xA9\\clip", MOVIE_JPEG_SEQUENCE, "D:\\\xC3\xA9T\xC3\xA9\\CLIP"},
    };
    const std::string longest = std::string(251, 'A') + ".avi"; // 255 characters and the terminator: 256 bytes
    // Row 18, counted from 0, is the name of 251 letters; a row inserted above it would shift this
    // index. The row only borrows the text, so longest has to live until the loop is done.
    rows[18].stored = longest.c_str();
    for (const Row& r : rows) {
        // Cut to 20 bytes so that the names of 250 and more letters do not flood the message.
        SCOPED_TRACE(r.entered.substr(0, 20) + " as format " + std::to_string(r.format));
        std::string stored = "untouched";
        // For a refused name only the return value is checked, not what is left in stored.
        EXPECT_EQ(MovieNameForFormat(r.entered, r.format, stored), r.stored != nullptr);
        if (r.stored) {
            EXPECT_EQ(stored, r.stored);
        }
    }
}

// The limit counts characters: 251 Chinese ones are 753 bytes of UTF-8.
TEST(MovieNames, TheLimitCountsCharacters)
{
    std::string longest, tooLong;
    for (int i = 0; i < 251; ++i)
        longest += "\xE5\x9B\xBE";
    // One character more, of two bytes, makes 252; with the four of ".gif" that is 256, one above
    // the longest name accepted.
    tooLong = longest + "\xC3\xA9";
    std::string stored;
    EXPECT_TRUE(MovieNameForFormat(longest, MOVIE_GIF, stored));
    EXPECT_EQ(stored, longest + ".gif");
    EXPECT_FALSE(MovieNameForFormat(tooLong, MOVIE_GIF, stored));
}

// The table ties together three answers for each format: the browse filter, the default extension
// and the extension of its frame files. The last is empty for AVI, and for SWF it is that of JPEG
// files.
TEST(MovieNames, EachFormatBrowsesForItsOwnFiles)
{
    const struct {
        int format;
        const char* filter;
        const char* extension;
        const char* frames;
    } rows[] = {
        {MOVIE_AVI, "Avi Movie (*.Avi)|*.avi||", "avi", ""},
        {MOVIE_GIF, "Gif Movie (*.gif)|*.gif||", "gif", ".gif"},
        {MOVIE_SWF, "Swf File (*.swf)|*.swf||", "swf", ".jpg"},
        {MOVIE_BMP_SEQUENCE, "Bmp File (*.bmp)|*.bmp||", "bmp", ".bmp"},
        {MOVIE_JPEG_SEQUENCE, "Jpg File (*.jpg)|*.jpg||", "jpg", ".jpg"},
        {MOVIE_GIF_SEQUENCE, "Gif File (*.gif)|*.gif||", "gif", ".gif"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.format);
        EXPECT_STREQ(MovieBrowseFilter(r.format), r.filter);
        EXPECT_STREQ(MovieBrowseDefaultExtension(r.format), r.extension);
        EXPECT_STREQ(MovieFrameExtension(r.format), r.frames);
        // A name chosen with the format's own extension keeps one extension.
        std::string stored;
        ASSERT_TRUE(MovieNameForFormat(std::string("anim.") + r.extension, r.format, stored));
        // A name without a dot passes too: the sequence formats drop their own extension, and then
        // both searches return npos.
        EXPECT_EQ(stored.find('.'), stored.rfind('.'));
    }
    // A format outside the table gives an empty string and not a null pointer, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(MovieBrowseFilter(7), "");
}

// What counts is how the name begins. A plain name goes behind the folder with exactly one
// backslash between them, whether or not the folder ends in one, while a name with a drive and
// root or with a server stays as it is. Nothing is tidied on the way: ".." is not resolved and
// forward slashes are kept. For "C:M.AVI" the drive letters match without regard to case, and the
// folder's spelling is the one kept.
TEST(MovieNames, RelativeNamesAreTakenInTheStatedFolder)
{
    const struct {
        const char* stored;
        const char* folder;
        const char* full;
    } rows[] = {
        {"MORPH.avi", "C:\\Projects", "C:\\Projects\\MORPH.avi"},
        {"MORPH.avi", "C:\\Projects\\", "C:\\Projects\\MORPH.avi"},
        {"MORPH.avi", "C:\\", "C:\\MORPH.avi"},
        {"OUT\\CLIP", "C:\\Été 2004\\图片", "C:\\Été 2004\\图片\\OUT\\CLIP"},
        {"..\\CLIP", "C:\\A\\B", "C:\\A\\B\\..\\CLIP"},
        {"D:\\OUT\\M.AVI", "C:\\Projects", "D:\\OUT\\M.AVI"},
        {"D:/OUT/M.AVI", "C:\\Projects", "D:/OUT/M.AVI"},
        {"\\\\SERVER\\SHARE\\M.GIF", "C:\\Projects", "\\\\SERVER\\SHARE\\M.GIF"},
        // Rooted on the folder's drive or share.
        {"\\OUT\\M.SWF", "C:\\Projects", "C:\\OUT\\M.SWF"},
        {"\\OUT\\M.SWF", "\\\\server\\share\\Projects", "\\\\server\\share\\OUT\\M.SWF"},
        // Drive-relative: the folder's own drive, else that drive's root.
        {"C:M.AVI", "c:\\Projects", "c:\\Projects\\M.AVI"},
        {"D:M.AVI", "C:\\Projects", "D:\\M.AVI"},
        // No folder to take it in: as it stands.
        {"MORPH.avi", "", "MORPH.avi"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.stored) + " in " + r.folder);
        EXPECT_EQ(MovieFullPath(r.stored, r.folder), r.full);
    }
}

TEST(MovieNames, TheFolderIsTheProjectsElseTheDocuments)
{
    const std::string documents = "C:\\users\\me\\Documents";
    EXPECT_EQ(MovieFolderFor("D:\\work\\face.mor", documents), "D:\\work");
    // The root keeps its backslash, since "D:" alone means the current folder of that drive on
    // Windows.
    EXPECT_EQ(MovieFolderFor("D:\\face.mor", documents), "D:\\");
    EXPECT_EQ(MovieFolderFor("\\\\server\\share\\face.mor", documents), "\\\\server\\share");
    // An empty project path, as there is before a first save, leaves the documents folder.
    EXPECT_EQ(MovieFolderFor("", documents), documents);
}

TEST(MovieNames, AnAviIsWrittenUnderANameEndingInAvi)
{
    // Video for Windows takes the handler from the extension's first three
    // characters, as the registry's "AVIFile\Extensions" keys name them.
    for (const std::string target : {"C:\\OUT\\MORPH.avi", "C:\\OUT\\CLIP.GIF.avi", "C:\\OUT\\M.AVI"}) {
        // The expected name is the whole target with more text behind it, ending in ".avi". That
        // keeps it in the movie's folder but different from the movie's own name.
        const std::string writing = AviWritingName(target);
        EXPECT_NE(writing, target);
        ASSERT_GT(writing.size(), target.size());
        EXPECT_EQ(writing.compare(0, target.size(), target), 0) << "beside the movie, in its folder";
        // The comparison is exact, so even "M.AVI" has to get a last extension in lower case.
        EXPECT_EQ(writing.substr(writing.rfind('.')), ".avi") << writing;
    }
}

TEST(MovieNames, AnAviNamedOutsideAsciiIsWrittenUnderAPlainName)
{
    // Video for Windows opens the file by its name in the code page: the
    // file part is plain ASCII, in the movie's own folder.
    const std::string folder = "C:\\.hidden\\\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\\";
    // The last two names differ in their final byte before the extension only, a close pair for
    // the check that different movies get different names.
    const std::string names[] = {"clip \xC3\xA9t\xC3\xA9.avi", "\xE5\x9B\xBE.avi", "\xE5\x9B\xBF.avi"};
    std::vector<std::string> writings;
    for (const std::string& name : names) {
        const std::string writing = AviWritingName(folder + name);
        SCOPED_TRACE(writing);
        // Stops the test here if the name is too short, because substr throws when it starts
        // beyond the end.
        ASSERT_GT(writing.size(), folder.size());
        EXPECT_EQ(writing.compare(0, folder.size(), folder), 0) << "in the movie's folder";
        const std::string file = writing.substr(folder.size());
        // Without a separator the file lies directly in the folder and not in one below it.
        EXPECT_EQ(file.find_first_of("\\/"), std::string::npos);
        // The cast matters where char is signed: a byte such as 0xC3 would be negative there and
        // pass as below 0x80.
        for (char c : file)
            EXPECT_LT(static_cast<unsigned char>(c), 0x80) << file;
        // Guards the subtraction in the next check, which would wrap around for a name under 4
        // bytes.
        ASSERT_GT(file.size(), 4u);
        EXPECT_EQ(file.substr(file.size() - 4), ".avi");
        EXPECT_EQ(AviWritingName(folder + name), writing) << "the same name each time";
        writings.push_back(writing);
    }
    EXPECT_NE(writings[0], writings[1]);
    EXPECT_NE(writings[1], writings[2]) << "names differing in one letter get two names";
    // Another folder's movie of the same name is written in that folder.
    EXPECT_EQ(AviWritingName("D:\\\xE5\x9B\xBE.avi").compare(0, 3, "D:\\"), 0);
}

// The expected values are (i - 1) * 100 / (n - 1) in integer division for frame i of n, counted
// from 1. Frame 4 of 30 is 300 / 29 = 10, and the first and last frames fall exactly on 0 and 100.
TEST(MovieFrames, Positions)
{
    EXPECT_EQ(MovieFramePosition(1, 2), 0);
    EXPECT_EQ(MovieFramePosition(2, 2), 100);
    EXPECT_EQ(MovieFramePosition(1, 3), 0);
    EXPECT_EQ(MovieFramePosition(2, 3), 50);
    EXPECT_EQ(MovieFramePosition(3, 3), 100);
    const int thirty[] = {0,  3,  6,  10, 13, 17, 20, 24, 27, 31, 34, 37, 41, 44, 48,
                          51, 55, 58, 62, 65, 68, 72, 75, 79, 82, 86, 89, 93, 96, 100};
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(MovieFramePosition(i, 30), thirty[i - 1]) << "frame " << i << " of 30";
    // With 200 frames there are more frames than whole positions, so neighbours can share one:
    // frame 2 is 100 / 199 = 0, the same as frame 1.
    const std::pair<int, int> twoHundred[] = {{1, 0}, {2, 0}, {3, 1}, {100, 49}, {101, 50}, {199, 99}, {200, 100}};
    for (const auto& r : twoHundred)
        EXPECT_EQ(MovieFramePosition(r.first, 200), r.second) << "frame " << r.first << " of 200";
}

// Frame numbers are padded with zeros to three digits, so names sort in playing order up to 999.
// For a sequence the movie's name serves as the folder that holds the frames.
TEST(MovieFrames, FileNames)
{
    EXPECT_EQ(TemporaryFrameName(1, ".gif"), "temp001.gif");
    EXPECT_EQ(TemporaryFrameName(200, ".jpg"), "temp200.jpg");
    EXPECT_EQ(SequenceFramePath("CLIP", 1, ".bmp"), "CLIP\\render001.bmp");
    EXPECT_EQ(SequenceFramePath("C:\\M\\CLIP", 42, ".jpg"), "C:\\M\\CLIP\\render042.jpg");
}

TEST(RookwellArguments, Vector)
{
    // Multiplying before dividing keeps the tenths: 200 / 8 = 25, where 20 / 8 * 10 would give 20.
    EXPECT_EQ(RookwellTimeTenths(20, 8), 25);
    EXPECT_EQ(RookwellTimeTenths(30, 25), 12);
    EXPECT_EQ(RookwellTimeTenths(200, 1), 2000);
    // Element 5 is the time, behind the program, "-o", the movie, "-l" and "-time".
    EXPECT_EQ(RookwellArguments("M.gif", 8, std::vector<std::string>(20, "f.gif"))[5], "25");
    const std::vector<std::string> expected{"rookwell", "-o", "C:\\A.gif", "-l", "-time", "1", "t1.gif", "t2.gif"};
    EXPECT_EQ(RookwellArguments("C:\\A.gif", 20, {"t1.gif", "t2.gif"}), expected); // 2 frames at 20 fps: 1 tenth
}

// Takes red first, while an RGBQUAD holds blue first in memory; setting the fields by name keeps
// the two orders apart.
RGBQUAD Quad(BYTE r, BYTE g, BYTE b)
{
    RGBQUAD q;
    q.rgbRed = r;
    q.rgbGreen = g;
    q.rgbBlue = b;
    q.rgbReserved = 0;
    return q;
}

std::vector<RGBQUAD> PaletteOf(const COctreePalette& octree)
{
    // GetPalette may write up to 256 entries, so the buffer has that size whatever the colour
    // count. The filler (1, 2, 3) makes an entry it leaves unwritten show up as a wrong colour.
    std::vector<RGBQUAD> palette(256, Quad(1, 2, 3));
    octree.GetPalette(palette.data());
    // Cut to the reported count, so a count larger than the number of entries written lets the
    // filler through to the comparisons.
    palette.resize(static_cast<size_t>(octree.GetColourCount()));
    return palette;
}

// Red is in the high byte, so (10, 20, 30) becomes 0x0A141E. The reserved byte is left out, and a
// test that cares about it has to check it separately.
uint32_t Key(const RGBQUAD& q)
{
    return uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
}

TEST(OctreePalette, KeepsUpTo256ColoursExactly)
{
    std::mt19937 random(5);
    std::set<uint32_t> colours;
    // Pairs that differ only in bit 0 of one channel must stay apart.
    colours.insert(0x102030);
    colours.insert(0x102031);
    colours.insert(0xFEFEFE);
    colours.insert(0xFFFEFE);
    // The set drops duplicates, so the loop runs until there are exactly 256 different colours,
    // the most that fit without a merge.
    while (colours.size() < 256)
        colours.insert(random() & 0xFFFFFF);
    COctreePalette octree(256, 8);
    // Adding each colour three times must neither create new leaves nor move the means: 3c / 3 is
    // c again.
    for (int round = 0; round < 3; ++round)
        for (uint32_t c : colours)
            octree.AddColour(static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c));
    ASSERT_EQ(octree.GetColourCount(), 256);
    std::set<uint32_t> got;
    for (const RGBQUAD& q : PaletteOf(octree)) {
        got.insert(Key(q));
        EXPECT_EQ(q.rgbReserved, 0);
    }
    EXPECT_EQ(got, colours);
}

// Random colours keep the tree merging all the time. Limits 2 and 1 are the hard cases, where
// merging goes up to the top of the tree.
TEST(OctreePalette, NeverMoreThanTheMaximum)
{
    std::mt19937 random(11);
    for (int maximum : {256, 16, 2, 1}) {
        SCOPED_TRACE(maximum);
        COctreePalette octree(maximum, 8);
        for (int i = 0; i < 20000; ++i) {
            const uint32_t c = random();
            octree.AddColour(static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16));
            // Checked after each colour, as AddColour has to finish its merging before it returns.
            ASSERT_LE(octree.GetColourCount(), maximum);
        }
        // Only a lower bound can be stated: one merge of eight children takes away seven leaves at
        // once, so the count may drop well below the limit.
        EXPECT_GE(octree.GetColourCount(), 1);
    }
}

TEST(OctreePalette, OrderAndMerging)
{
    // Depth first, children in index order (red bit x 4 + green x 2 + blue).
    COctreePalette octree(256, 8);
    // Added in a different order from the one expected back, to show that the palette follows the
    // tree and not the order of adding.
    octree.AddColour(255, 255, 255); // child 7 at the top
    octree.AddColour(0, 0, 0);       // child 0
    octree.AddColour(128, 0, 0);     // child 4
    octree.AddColour(0, 0, 128);     // child 1
    std::vector<RGBQUAD> palette = PaletteOf(octree);
    // An ASSERT, since the lines below index the palette and must not run on a shorter one.
    ASSERT_EQ(palette.size(), 4u);
    EXPECT_EQ(Key(palette[0]), 0x000000u);
    EXPECT_EQ(Key(palette[1]), 0x000080u);
    EXPECT_EQ(Key(palette[2]), 0x800000u);
    EXPECT_EQ(Key(palette[3]), 0xFFFFFFu);

    // Two colours allowed: the deepest branch merges into the mean of its pixels.
    COctreePalette two(2, 8);
    two.AddColour(0, 0, 0);
    two.AddColour(255, 255, 255);
    // 4 first differs from 0 in bit 2, which level 5 reads, so this colour and black part below
    // the same level 5 node. The third leaf starts the merging: the nodes of levels 7 and 6 have
    // one child each and lower nothing, and the count returns to 2 when that shared node is
    // merged.
    two.AddColour(4, 0, 0);
    two.AddColour(4, 0, 0);
    palette = PaletteOf(two);
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(Key(palette[0]), 0x020000u) << "(0 + 4 + 4) / 3 = 2";
    EXPECT_EQ(Key(palette[1]), 0xFFFFFFu);
    // A colour added below a merged node goes into it.
    two.AddColour(6, 0, 0);
    palette = PaletteOf(two);
    ASSERT_EQ(palette.size(), 2u);
    // 14 / 4 is 3.5, and the integer division drops the half.
    EXPECT_EQ(Key(palette[0]), 0x030000u) << "(0 + 4 + 4 + 6) / 4 = 3";
}

TEST(OctreePalette, SevenBitsMergeNeighbours)
{
    // With 7 colour bits bit 0 is ignored: (10, 20, 30) and (11, 20, 30) share a leaf.
    COctreePalette octree(256, 7);
    // With 7 bits the leaves are at level 7, so the walk reads bits 7 to 1 and stops.
    octree.AddColour(10, 20, 30);
    octree.AddColour(11, 20, 30);
    EXPECT_EQ(octree.GetColourCount(), 1);
}

// A packed DIB of `bpp` bits with the given palette and rows (bottom first).
std::vector<uint8_t> Dib(int width, int bpp, const std::vector<RGBQUAD>& palette,
                         const std::vector<std::vector<uint8_t>>& rows)
{
    BITMAPINFOHEADER h;
    std::memset(&h, 0, sizeof h);
    h.biSize = 40;
    h.biWidth = width;
    // The height is the number of rows and positive, which means bottom-up. The rows are copied as
    // they are, so the caller pads them to 4 bytes.
    h.biHeight = static_cast<LONG>(rows.size());
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bpp);
    // An empty palette leaves 0 here, as the 24-bit rows of the table need.
    h.biClrUsed = static_cast<DWORD>(palette.size());
    std::vector<uint8_t> dib(40);
    std::memcpy(dib.data(), &h, 40);
    for (const RGBQUAD& q : palette) {
        // Copies the four bytes as they are in memory: blue, green, red, reserved.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&q);
        dib.insert(dib.end(), p, p + 4);
    }
    for (const auto& row : rows)
        dib.insert(dib.end(), row.begin(), row.end());
    return dib;
}

TEST(OctreePalette, AddsPackedDibs)
{
    const std::vector<RGBQUAD> two{Quad(200, 0, 0), Quad(0, 0, 200)};
    struct Row {
        const char* label;
        std::vector<uint8_t> dib;
        bool ok;
        std::vector<uint32_t> colours;
    } rows[] = {
        // 2 x 1, 24 bits: blue, green, red per pixel, padded to 8 bytes.
        {"24 bits", Dib(2, 24, {}, {{1, 2, 3, 4, 5, 6, 0, 0}}), true, {0x030201, 0x060504}},
        // 3 x 1, 8 bits: indices 1, 0, 1.
        {"8 bits", Dib(3, 8, two, {{1, 0, 1, 0}}), true, {0x0000C8, 0xC80000}},
        // 2 x 1, 4 bits: high nibble first.
        {"4 bits", Dib(2, 4, two, {{0x10, 0, 0, 0}}), true, {0x0000C8, 0xC80000}},
        // 9 x 1, 1 bit: only the last pixel is 1.
        {"1 bit", Dib(9, 1, two, {{0x00, 0x80, 0, 0}}), true, {0x0000C8, 0xC80000}},
        {"16 bits", Dib(1, 16, {}, {{0, 0, 0, 0}}), false, {}},
        {"32 bits", Dib(1, 32, {}, {{0, 0, 0, 0}}), false, {}},
        {"rows missing", Dib(2, 24, {}, {{1, 2, 3, 4}}), false, {}},
        {"header only", Dib(2, 24, {}, {}), false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        COctreePalette octree(256, 8);
        // Two pixels of 24 bits need (48 + 31) / 32 * 4 = 8 bytes, so the row of 4 is refused for
        // its size. The block without rows is refused for its height of 0.
        EXPECT_EQ(octree.AddImage(r.dib.data(), r.dib.size()), r.ok);
        // A refused bitmap must have added nothing: the tree then has no leaf, the count is 0 and
        // the set stays empty.
        std::set<uint32_t> got;
        for (const RGBQUAD& q : PaletteOf(octree))
            got.insert(Key(q));
        EXPECT_EQ(got, std::set<uint32_t>(r.colours.begin(), r.colours.end()));
    }
}

TEST(NearestColour, TiesAndEmptyPalettes)
{
    const RGBQUAD palette[] = {Quad(0, 0, 0), Quad(10, 20, 31), Quad(10, 20, 29), Quad(10, 20, 30)};
    // The two entries have blue 31 and 29 against 30, so both are at distance 1. The index counts
    // from the pointer passed in, here the second entry.
    EXPECT_EQ(NearestColour(10, 20, 30, palette + 1, 2), 0) << "the first of two equally near entries";
    EXPECT_EQ(NearestColour(10, 20, 30, palette, 4), 3);
    EXPECT_EQ(NearestColour(255, 255, 255, palette, 1), 0) << "the farthest colour still finds an entry";
    // With no entries the loop does not run and the starting index 0 comes back, so a caller
    // cannot take 0 as proof of a match.
    EXPECT_EQ(NearestColour(10, 20, 30, palette, 0), 0);
    EXPECT_EQ(NearestColour(10, 20, 30, palette, -3), 0);
}

TEST(MovieFrameImage, PackedDib)
{
    // 1 x 2: one pixel per row, each row padded from 3 to 4 bytes, bottom row first.
    CRasterImage image(1, 2, 24, 0);
    image.SetPixelColor(0, 0, Quad(1, 2, 3)); // the bottom row
    image.SetPixelColor(0, 1, Quad(4, 5, 6));
    const std::vector<uint8_t> dib = BuildPackedDib(image);
    // 40 bytes of header and two rows of 4.
    ASSERT_EQ(dib.size(), 48u);
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), 40);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 1);
    EXPECT_EQ(h.biHeight, 2);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biSizeImage, 8u);
    // Each pixel is stored blue, green, red, followed by one padding byte of 0.
    EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 40, dib.end()), (std::vector<uint8_t>{3, 2, 1, 0, 6, 5, 4, 0}));
    // 65 pixels take 195 bytes, padded to 196 per row.
    EXPECT_EQ(MovieDibHeader(65, 48).biSizeImage, 196u * 48);
    // An image without pixels gives an empty block, not a header alone.
    EXPECT_TRUE(BuildPackedDib(CRasterImage()).empty());
}

TEST(MovieFrameImage, GifFrameKeepsFewColoursExactly)
{
    // 40 x 30 with 240 colours, among them pairs one step apart.
    CRasterImage frame(40, 30, 24, 0);
    // x / 2 gives reds 0 to 19 and y / 4 * 30 gives greens 0 to 210, so 160 colours occur. They
    // fit into 256 entries, and each pixel has to come back exactly.
    for (long y = 0; y < 30; ++y)
        for (long x = 0; x < 40; ++x)
            frame.SetPixelColor(x, y, Quad(static_cast<BYTE>(x / 2), static_cast<BYTE>(y / 4 * 30), 77));
    CRasterImage indexed;
    ASSERT_TRUE(MakeGifFrame(frame, indexed));
    EXPECT_EQ(indexed.GetBpp(), 8);
    EXPECT_EQ(indexed.GetNumColors(), 256u);
    for (long y = 0; y < 30; ++y)
        for (long x = 0; x < 40; ++x)
            ASSERT_EQ(Key(indexed.GetPixelColor(x, y)), Key(frame.GetPixelColor(x, y))) << x << "," << y;
    // 20 x 8 colours used; the entries beyond them are black.
    for (int i = 160; i < 256; ++i)
        EXPECT_EQ(Key(indexed.GetPaletteColor(static_cast<BYTE>(i))), 0u) << "entry " << i;
}

TEST(MovieFrameImage, GifFrameOfManyColoursTakesTheNearest)
{
    // 4096 random pixels hold far more than 256 colours, so the palette consists of means and most
    // pixels can only be approximated.
    CRasterImage frame(64, 64, 24, 0);
    std::mt19937 random(3);
    for (long y = 0; y < 64; ++y)
        for (long x = 0; x < 64; ++x) {
            const uint32_t c = random();
            frame.SetPixelColor(x, y, Quad(static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16)));
        }
    CRasterImage indexed;
    ASSERT_TRUE(MakeGifFrame(frame, indexed));
    std::set<BYTE> used;
    const RGBQUAD* palette = indexed.GetPalette();
    for (long y = 0; y < 64; ++y)
        for (long x = 0; x < 64; ++x) {
            const BYTE index = indexed.GetPixelIndex(x, y);
            used.insert(index);
            const RGBQUAD c = frame.GetPixelColor(x, y);
            // No entry is nearer than the chosen one.
            const RGBQUAD& p = palette[index];
            // Squared distance as in NearestColour. The bytes are promoted to int before the
            // subtraction, so a negative difference does not wrap.
            const long chosen = (c.rgbRed - p.rgbRed) * (c.rgbRed - p.rgbRed) +
                                (c.rgbGreen - p.rgbGreen) * (c.rgbGreen - p.rgbGreen) +
                                (c.rgbBlue - p.rgbBlue) * (c.rgbBlue - p.rgbBlue);
            for (int i = 0; i < 256; ++i) {
                const RGBQUAD& q = palette[i];
                const long d = (c.rgbRed - q.rgbRed) * (c.rgbRed - q.rgbRed) +
                               (c.rgbGreen - q.rgbGreen) * (c.rgbGreen - q.rgbGreen) +
                               (c.rgbBlue - q.rgbBlue) * (c.rgbBlue - q.rgbBlue);
                // Not less, rather than greater: another entry may be equally near, and the loop
                // also meets the chosen entry itself.
                ASSERT_GE(d, chosen);
            }
        }
    EXPECT_LE(used.size(), 256u);
    // Nearest entries alone would not show a useful palette. More than 100 in use shows that the
    // pixels spread over it and do not gather on a few.
    EXPECT_GT(used.size(), 100u);
}

} // namespace
