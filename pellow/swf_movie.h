// The SWF scene model: frames of tags, display objects placed into them, and
// the movie that lays the frames out and writes the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "swf_records.h"
#include "swf_styles.h"
#include "swf_tags.h"

class CSwfMovie;
class CSwfDisplayObject;

class CSwfFrame {
public:
    explicit CSwfFrame(CSwfMovie* movie);

    // Returns the tag, which the frame now owns.
    CSwfTag* AddTag(std::unique_ptr<CSwfTag> tag);
    int Place(CSwfDisplayObject& object);
    void Remove(CSwfDisplayObject& object);

    std::vector<std::unique_ptr<CSwfTag>> TakeTags();

private:
    CSwfMovie* m_movie;                          // not owned: the movie owns this frame
    std::vector<std::unique_ptr<CSwfTag>> m_tags;  // owned, in order of addition
};

// The movie's output stream: every frame's tags, each frame closed by a
// ShowFrame.
class CSwfTagList {
public:
    void Append(std::unique_ptr<CSwfTag> tag);

    int FrameCount() const { return m_frameCount; }
    const std::vector<std::unique_ptr<CSwfTag>>& Tags() const { return m_tags; }

private:
    int m_frameCount = 0;                         // ShowFrame tags appended
    std::vector<std::unique_ptr<CSwfTag>> m_tags;  // owned
};

class CSwfMovie {
public:
    CSwfMovie();
    ~CSwfMovie();
    CSwfMovie(const CSwfMovie&) = delete;
    CSwfMovie& operator=(const CSwfMovie&) = delete;

    // Grows the frame list as needed; the frame belongs to the movie.
    CSwfFrame& GetFrame(int index);
    void SetFrameRate(int framesPerSecond) { m_frameRate = framesPerSecond; }

    // Placement bookkeeping for the depth renumbering in Save. Returns the
    // number of placements of the character so far.
    int AddPlacement(int characterId, CSwfPlaceObject2* place, int requestedDepth);
    void SetRemoval(int characterId, CSwfRemoveObject* remove);

    // Writes the movie (no file when it cannot be created or written whole,
    // or the movie does not fit the header's fields), then resets the
    // character-id counter and destroys the frames in every case. A record
    // the format cannot hold raises CSwfFormatError after the reset.
    void Save(const char* path);

private:
    struct Placement {
        CSwfPlaceObject2* place;    // owned by its frame
        CSwfRemoveObject* remove;   // owned by its frame; null until removed
        int requestedDepth;
    };

    void AssignDepths();
    bool WriteMovie(const char* path);
    static void RemoveUnfinished(const char* path);
    void ResetAfterSave();

    std::vector<std::unique_ptr<CSwfFrame>> m_frames;  // owned
    int m_usedFrames = 0;    // highest frame index requested + 1
    int m_frameRate = 12;
    int m_stageWidthTwips = 11000;
    int m_stageHeightTwips = 8000;
    std::map<int, std::vector<Placement>> m_placements;  // by character id
};

class CSwfDisplayObject {
public:
    virtual ~CSwfDisplayObject() = default;

    // Returns the number of placements of this character so far.
    virtual int Place(CSwfFrame& frame, CSwfMovie& movie);
    virtual void Remove(CSwfFrame& frame, CSwfMovie& movie);
    virtual bool HasTransform() const { return false; }
    virtual std::unique_ptr<CSwfMatrix> MakeMatrix() const { return nullptr; }

    void SetRequestedDepth(int depth) { m_requestedDepth = depth; }

protected:
    int m_requestedDepth = 1;
    int m_characterId = -1;  // -1 until defined
    bool m_defined = false;
    bool m_noPlacement = false;
};

class CSwfShape : public CSwfDisplayObject {
public:
    CSwfShape(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);
    ~CSwfShape() override;

    int Place(CSwfFrame& frame, CSwfMovie& movie) override = 0;
    bool HasTransform() const override;
    std::unique_ptr<CSwfMatrix> MakeMatrix() const override;

protected:
    enum FillType {
        kFillSolid = 1,
        kFillLinearGradient = 2,
        kFillRadialGradient = 3,
        kFillBitmap = 4,
    };

    // Adds the fill and line styles of the first placement and finishes
    // the shape's style arrays. A bitmap fill moves the bitmap tag into
    // `frame`, ahead of the shape that uses it.
    void AddStyles(CSwfFrame& frame, CSwfDefineShape3& shape);

    int32_t m_xMin, m_xMax, m_yMin, m_yMax;  // twips
    uint16_t m_lineWidthTwips = 20;
    CSwfColor m_lineColor{0, 0, 0, 255};
    int m_lineStyleIndex = 1;
    int m_fillStyleIndex = 1;
    int32_t m_translateX = 0, m_translateY = 0;
    int32_t m_rotation = 0;                        // degrees, 16.16
    int32_t m_scaleX = 0x10000, m_scaleY = 0x10000;  // 16.16
    FillType m_fillType = kFillSolid;
    CSwfColor m_fillColor{255, 255, 255, 255};
    int m_bitmapWidth = 0, m_bitmapHeight = 0;  // pixels
    size_t m_bitmapLength = 0;
    std::unique_ptr<CSwfDefineBitsJpeg2> m_bitmapTag;  // owned until first placed
    std::unique_ptr<CSwfMatrix> m_gradientMatrix;      // owned until first placed
    std::vector<CSwfGradientRecord> m_gradientRecords;
};

class CSwfRectangle : public CSwfShape {
public:
    CSwfRectangle(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

    int Place(CSwfFrame& frame, CSwfMovie& movie) override;
};

class CSwfJpegPicture : public CSwfRectangle {
public:
    // Takes the next character id for its bitmap at once. `jpeg` is not
    // copied; it must outlive the movie's Save.
    CSwfJpegPicture(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int widthPixels,
                    int heightPixels, const uint8_t* jpeg, size_t length);
};
