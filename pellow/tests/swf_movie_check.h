// Checks that an SWF file is the movie Pellow should make from a list of
// JPEG files, using the tests' own SWF reader.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "swf_test_reader.h"

namespace swftest {

struct MovieExpectation {
    std::vector<std::vector<uint8_t>> jpegs;  // the images that should be in it
    int rate = 12;                            // expected byte 18
    int width = 0, height = 0;                // pixels
    int32_t fillScaleX = 0, fillScaleY = 0;   // bitmap fill, 16.16; 0: not checked
};

// Frame k: from frame 2 on RemoveObject of the previous picture, then
// DefineBitsJPEG2 (id 2k+1), DefineShape3 (id 2k+2), PlaceObject2 (id 2k+2,
// depth k), ShowFrame; End after the last frame.
inline void ExpectPellowMovie(const std::vector<uint8_t>& fileBytes, const MovieExpectation& e)
{
    File file;
    ASSERT_EQ(ParseFile(fileBytes, file), "");
    EXPECT_EQ(file.signature, "FWS");
    EXPECT_EQ(file.version, 4);
    EXPECT_EQ(file.fileLength, fileBytes.size());
    // The stage stays 550 x 400 pixels whatever the image size.
    EXPECT_EQ(file.frameSize.xMin, 0);
    EXPECT_EQ(file.frameSize.xMax, 11000);
    EXPECT_EQ(file.frameSize.yMin, 0);
    EXPECT_EQ(file.frameSize.yMax, 8000);
    EXPECT_EQ(file.rateFraction, 0);
    EXPECT_EQ(file.rateInteger, e.rate);
    const int n = static_cast<int>(e.jpegs.size());
    EXPECT_EQ(file.frameCount, n);

    const int32_t widthTwips = e.width * 20, heightTwips = e.height * 20;
    size_t t = 0;
    auto next = [&](int code) -> const Tag* {
        if (t >= file.tags.size()) {
            ADD_FAILURE() << "missing tag " << code;
            return nullptr;
        }
        const Tag& tag = file.tags[t++];
        EXPECT_EQ(tag.code, code) << "tag " << (t - 1) << " at offset " << tag.offset;
        return tag.code == code ? &tag : nullptr;
    };
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        const int bitmapId = 2 * k + 1, shapeId = 2 * k + 2;

        // Picture k - 1 was removed from this frame while it was built, so
        // the removal comes first.
        if (k >= 2) {
            const Tag* remove = next(5);
            ASSERT_NE(remove, nullptr);
            ASSERT_EQ(remove->body.size(), 4u);
            EXPECT_EQ(LeU16(remove->body, 0), 2 * k);  // previous picture's shape
            EXPECT_EQ(LeU16(remove->body, 2), k - 1);  // at its final depth
        }
        const Tag* bits = next(21);
        ASSERT_NE(bits, nullptr);
        std::vector<uint8_t> expectedBody = {static_cast<uint8_t>(bitmapId),
                                             static_cast<uint8_t>(bitmapId >> 8), 0xFF, 0xD9, 0xFF,
                                             0xD8};
        expectedBody.insert(expectedBody.end(), e.jpegs[static_cast<size_t>(k)].begin(),
                            e.jpegs[static_cast<size_t>(k)].end());
        expectedBody.insert(expectedBody.end(), {0xFF, 0xD9});
        EXPECT_TRUE(bits->body == expectedBody) << "DefineBitsJPEG2 payload differs from input";

        const Tag* shapeTag = next(32);
        ASSERT_NE(shapeTag, nullptr);
        Shape3 shape;
        ASSERT_EQ(ReadDefineShape3(shapeTag->body, shape), "");
        EXPECT_EQ(shape.characterId, shapeId);
        EXPECT_EQ(shape.bounds.xMin, 0);
        EXPECT_EQ(shape.bounds.xMax, widthTwips);
        EXPECT_EQ(shape.bounds.yMin, 0);
        EXPECT_EQ(shape.bounds.yMax, heightTwips);
        ASSERT_EQ(shape.fills.size(), 2u);
        EXPECT_EQ(shape.fills[0].type, 0x41);
        EXPECT_EQ(shape.fills[0].bitmapId, 0xFFFF);
        EXPECT_EQ(shape.fills[0].matrix.scaleX, 0xA0000);
        EXPECT_EQ(shape.fills[0].matrix.scaleY, 0xA0000);
        EXPECT_EQ(shape.fills[1].type, 0x41);
        EXPECT_EQ(shape.fills[1].bitmapId, bitmapId);
        if (e.fillScaleX != 0) {
            EXPECT_EQ(shape.fills[1].matrix.scaleX, e.fillScaleX);
            EXPECT_EQ(shape.fills[1].matrix.scaleY, e.fillScaleY);
        }
        EXPECT_EQ(shape.fills[1].matrix.translateX, 0);
        EXPECT_EQ(shape.fills[1].matrix.translateY, 0);
        ASSERT_EQ(shape.lines.size(), 1u);
        EXPECT_EQ(shape.lines[0].width, 20);
        EXPECT_EQ(shape.lines[0].rgba, 0x000000FFu);  // opaque black

        // The outline: move to (0, 0) with fill 1 = style 2 and line 1,
        // then axis-parallel edges around a rectangle 1 twip larger than
        // the bounds, back to the start, then the end record.
        ASSERT_GE(shape.records.size(), 6u);
        const ShapeRecord& start = shape.records.front();
        EXPECT_EQ(start.kind, ShapeRecord::kStyleChange);
        EXPECT_TRUE(start.moveTo);
        EXPECT_EQ(start.x, 0);
        EXPECT_EQ(start.y, 0);
        EXPECT_EQ(start.fill0, -1);
        EXPECT_EQ(start.fill1, 2);
        EXPECT_EQ(start.line, 1);
        EXPECT_EQ(shape.records.back().kind, ShapeRecord::kEnd);
        int64_t x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (size_t r = 1; r + 1 < shape.records.size(); ++r) {
            const ShapeRecord& edge = shape.records[r];
            ASSERT_EQ(edge.kind, ShapeRecord::kStraightEdge) << "record " << r;
            EXPECT_TRUE(edge.x == 0 || edge.y == 0) << "record " << r;
            x += edge.x;
            y += edge.y;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(minX, 0);
        EXPECT_EQ(minY, 0);
        EXPECT_EQ(maxX, widthTwips + 1);
        EXPECT_EQ(maxY, heightTwips + 1);

        const Tag* placeTag = next(26);
        ASSERT_NE(placeTag, nullptr);
        PlaceObject2 place = ReadPlaceObject2(placeTag->body);
        EXPECT_EQ(place.flags, 0x02);
        EXPECT_EQ(place.depth, k);
        EXPECT_EQ(place.characterId, shapeId);
        EXPECT_EQ(placeTag->body.size(), 5u);

        const Tag* show = next(1);
        ASSERT_NE(show, nullptr);
        EXPECT_TRUE(show->body.empty());
    }
    const Tag* end = next(0);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->body.empty());
    EXPECT_EQ(t, file.tags.size());
}

}  // namespace swftest
