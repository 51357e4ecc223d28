// CSwfMovie: depth assignment, frame layout, and the cases where Save
// writes nothing.
#include "swf_movie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "swf_buffer.h"
#include "swf_test_reader.h"
#include "test_jpeg.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempFolder;

std::vector<swftest::Tag> SaveAndRead(CSwfMovie& movie, const std::string& path,
                                      swftest::File& file)
{
    movie.Save(path.c_str());
    std::string error = swftest::ParseFile(ReadFile(path), file);
    EXPECT_EQ(error, "");
    return file.tags;
}

// Final depths are 0, 1, ... in order of requested depth; equal requests
// keep the order of their character ids; a removal uses its placement's
// final depth.
TEST(SwfMovie, DepthsFollowRequestedOrder)
{
    ResetCharacterId();
    TempFolder folder("depths");
    CSwfMovie movie;
    const int requested[] = {5, 1, 3, 3};  // shapes get ids 1, 2, 3, 4
    std::vector<std::unique_ptr<CSwfRectangle>> shapes;
    for (int depth : requested) {
        shapes.push_back(std::make_unique<CSwfRectangle>(0, 0, 100, 100));
        shapes.back()->SetRequestedDepth(depth);
        movie.GetFrame(0).Place(*shapes.back());
    }
    movie.GetFrame(1).Remove(*shapes[0]);

    swftest::File file;
    std::vector<swftest::Tag> tags = SaveAndRead(movie, (folder / "d.swf").string(), file);
    std::map<int, int> depthOfId;
    int removedId = -1, removedDepth = -1;
    for (const swftest::Tag& tag : tags) {
        if (tag.code == 26) {
            swftest::PlaceObject2 place = swftest::ReadPlaceObject2(tag.body);
            depthOfId[place.characterId] = place.depth;
        } else if (tag.code == 5) {
            removedId = swftest::LeU16(tag.body, 0);
            removedDepth = swftest::LeU16(tag.body, 2);
        } else if (tag.code == 32) {
            // Solid white fill, black outline: parses to its end.
            swftest::Shape3 shape;
            EXPECT_EQ(swftest::ReadDefineShape3(tag.body, shape), "");
            ASSERT_EQ(shape.fills.size(), 1u);
            EXPECT_EQ(shape.fills[0].type, 0x00);
            EXPECT_EQ(shape.fills[0].rgba, 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(depthOfId, (std::map<int, int>{{1, 3}, {2, 0}, {3, 1}, {4, 2}}));
    EXPECT_EQ(removedId, 1);
    EXPECT_EQ(removedDepth, 3);
    EXPECT_EQ(file.frameCount, 2);
}

TEST(SwfMovie, EveryRequestedFrameGetsAShowFrame)
{
    TempFolder folder("frames");
    CSwfMovie movie;
    movie.GetFrame(3);  // frames 0 to 3 are in the movie, all empty
    swftest::File file;
    std::vector<swftest::Tag> tags = SaveAndRead(movie, (folder / "f.swf").string(), file);
    EXPECT_EQ(file.frameCount, 4);
    std::vector<int> codes;
    for (const swftest::Tag& tag : tags)
        codes.push_back(tag.code);
    EXPECT_EQ(codes, (std::vector<int>{1, 1, 1, 1, 0}));
}

// A shape moved, rotated or scaled is placed with a matrix.
class CMovedRectangle : public CSwfRectangle {
public:
    CMovedRectangle() : CSwfRectangle(0, 0, 200, 100)
    {
        m_translateX = 100;
        m_translateY = -40;
    }
};

TEST(SwfMovie, TransformedShapeIsPlacedWithAMatrix)
{
    TempFolder folder("matrix");
    CSwfMovie movie;
    CMovedRectangle shape;
    movie.GetFrame(0).Place(shape);
    swftest::File file;
    for (const swftest::Tag& tag : SaveAndRead(movie, (folder / "m.swf").string(), file)) {
        if (tag.code != 26)
            continue;
        swftest::PlaceObject2 place = swftest::ReadPlaceObject2(tag.body);
        EXPECT_EQ(place.flags, 0x06);
        // No rotation and scale 1.0: the identity turned about the centre,
        // plus the translation.
        EXPECT_EQ(place.matrix.scaleX, 0x10000);
        EXPECT_EQ(place.matrix.scaleY, 0x10000);
        EXPECT_EQ(place.matrix.skew0, 0);
        EXPECT_EQ(place.matrix.skew1, 0);
        EXPECT_EQ(place.matrix.translateX, 100);
        EXPECT_EQ(place.matrix.translateY, -40);
    }
}

struct NotWritten {
    const char* label;
    bool oversized;    // a payload that pushes the file past 4 GiB
    bool badFolder;    // an output path that cannot be created
};

// Whenever Save writes nothing, it still resets the character ids.
TEST(SwfMovie, SaveThatWritesNothingStillResets)
{
    const NotWritten cases[] = {
        {"unwritable path", false, true},
        {"file over the UI32 length", true, false},
    };
    for (const NotWritten& c : cases) {
        SCOPED_TRACE(c.label);
        ResetCharacterId();
        TempFolder folder("nowrite");
        // The oversized payload is never read: Save refuses before writing.
        static const uint8_t payload[16] = {0xFF, 0xD8};
        size_t length = c.oversized ? size_t{0xFFFFFFF0} : sizeof payload;
        CSwfMovie movie;
        CSwfJpegPicture picture(0, 0, 160, 160, 8, 8, payload, length);
        movie.GetFrame(0).Place(picture);

        std::filesystem::path out =
            c.badFolder ? folder / "missing" / "out.swf" : folder / "out.swf";
        movie.Save(out.string().c_str());
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(NextCharacterId(), 1);
    }
    ResetCharacterId();
}

// A record the format cannot hold stops the save: no file, and the next
// movie still starts at character id 1.
class UnwritableTag : public CSwfTag {
public:
    void Write(CSwfBuffer& buffer) const override
    {
        CSwfRect(INT32_MIN, 0, 0, 0).Write(buffer);
    }
};

TEST(SwfMovie, ARecordTheFormatCannotHoldWritesNoFile)
{
    ResetCharacterId();
    TempFolder folder("unholdable");
    const std::filesystem::path out = folder / "out.swf";
    CSwfMovie movie;
    static const uint8_t payload[16] = {0xFF, 0xD8};
    CSwfJpegPicture picture(0, 0, 160, 160, 8, 8, payload, sizeof payload);
    movie.GetFrame(0).Place(picture);
    movie.GetFrame(1).AddTag(std::make_unique<UnwritableTag>());
    EXPECT_THROW(movie.Save(out.string().c_str()), CSwfFormatError);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(NextCharacterId(), 1);
    ResetCharacterId();
    EXPECT_THROW(movie.GetFrame(-1), CSwfFormatError);
}

}  // namespace
