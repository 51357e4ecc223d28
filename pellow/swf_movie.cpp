// The SWF scene model: frames of tags, display objects placed into them, and
// the movie that lays the frames out and writes the file.
#include "swf_movie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

#include "swf_buffer.h"
#include "swf_shape_records.h"

namespace {

// "FWS": an uncompressed SWF file.
constexpr uint8_t kSwfSignature[] = {'F', 'W', 'S'};
constexpr uint8_t kSwfVersion = 4;
constexpr size_t kSwfHeaderBytes = 21;
constexpr int kTagEnd = 0;
constexpr uint64_t kMaxFrameCount = 0xFFFF;  // UI16 in the header
constexpr uint32_t kMaxDepth = 0xFFFF;         // UI16 in PlaceObject2

constexpr int32_t kFixedOne = 0x10000;  // 1.0 in 16.16
// Bitmap id 0xFFFF means "no bitmap"; the first fill of a bitmap shape
// uses it, scaled by 10.
constexpr uint16_t kNoBitmapId = 0xFFFF;
constexpr int32_t kNoBitmapScale = 0xA0000;
// Largest magnitude a MATRIX value can have: 5-bit NBits allow 31 bits.
constexpr int64_t kMaxMatrixValue = (int64_t{1} << 30) - 1;

int32_t ClampMatrixValue(int64_t value)
{
    return static_cast<int32_t>(std::clamp(value, -kMaxMatrixValue, kMaxMatrixValue));
}

}  // namespace

// --- CSwfFrame -----------------------------------------------------------

CSwfFrame::CSwfFrame(CSwfMovie* movie) : m_movie(movie) {}

CSwfTag* CSwfFrame::AddTag(std::unique_ptr<CSwfTag> tag)
{
    m_tags.push_back(std::move(tag));
    return m_tags.back().get();
}

int CSwfFrame::Place(CSwfDisplayObject& object)
{
    return object.Place(*this, *m_movie);
}

void CSwfFrame::Remove(CSwfDisplayObject& object)
{
    object.Remove(*this, *m_movie);
}

std::vector<std::unique_ptr<CSwfTag>> CSwfFrame::TakeTags()
{
    return std::move(m_tags);
}

// --- CSwfTagList ---------------------------------------------------------

void CSwfTagList::Append(std::unique_ptr<CSwfTag> tag)
{
    if (tag->IsShowFrame())
        ++m_frameCount;
    m_tags.push_back(std::move(tag));
}

// --- CSwfMovie -----------------------------------------------------------

CSwfMovie::CSwfMovie() = default;
CSwfMovie::~CSwfMovie() = default;

CSwfFrame& CSwfMovie::GetFrame(int index)
{
    SwfCheck(index >= 0, "SWF: a frame before the first");
    m_usedFrames = std::max(m_usedFrames, index + 1);
    if (static_cast<size_t>(index) >= m_frames.size()) {
        size_t oldSize = m_frames.size();
        m_frames.resize(static_cast<size_t>(index) + 8);
        for (size_t i = oldSize; i < m_frames.size(); ++i)
            m_frames[i] = std::make_unique<CSwfFrame>(this);
    }
    return *m_frames[static_cast<size_t>(index)];
}

int CSwfMovie::AddPlacement(int characterId, CSwfPlaceObject2* place, int requestedDepth)
{
    std::vector<Placement>& list = m_placements[characterId];
    list.push_back({place, nullptr, requestedDepth});
    return static_cast<int>(list.size());
}

void CSwfMovie::SetRemoval(int characterId, CSwfRemoveObject* remove)
{
    auto found = m_placements.find(characterId);
    if (found != m_placements.end() && !found->second.empty())
        found->second.back().remove = remove;
}

void CSwfMovie::AssignDepths()
{
    std::vector<Placement> all;
    for (auto& entry : m_placements)
        all.insert(all.end(), entry.second.begin(), entry.second.end());
    m_placements.clear();
    std::stable_sort(all.begin(), all.end(), [](const Placement& a, const Placement& b) {
        return a.requestedDepth < b.requestedDepth;
    });
    // Final depths are 0, 1, 2, ... in requested order; a removal names the
    // depth its placement got. Depths are UI16; Pellow places at most 32767
    // pictures, far below the clamp.
    for (size_t k = 0; k < all.size(); ++k) {
        uint16_t depth = static_cast<uint16_t>(std::min<size_t>(k, kMaxDepth));
        all[k].place->SetDepth(depth);
        if (all[k].remove)
            all[k].remove->SetDepth(depth);
    }
}

bool CSwfMovie::WriteMovie(const char* path)
{
    AssignDepths();

    CSwfTagList tagList;
    for (int i = 0; i < m_usedFrames; ++i) {
        for (auto& tag : m_frames[static_cast<size_t>(i)]->TakeTags())
            tagList.Append(std::move(tag));
        tagList.Append(std::make_unique<CSwfShowFrame>());
    }

    CSwfBuffer buffer;
    for (size_t i = 0; i < kSwfHeaderBytes; ++i)
        buffer.WriteU8(0);
    for (const auto& tag : tagList.Tags())
        tag->Write(buffer);
    buffer.WriteTagHeader(kTagEnd, 0, nullptr);

    uint64_t fileBytes = buffer.GetSize();
    // Such a movie cannot be described by the header: write none.
    if (fileBytes > kMaxSwfFileBytes ||
        static_cast<uint64_t>(tagList.FrameCount()) > kMaxFrameCount)
        return false;

    CSwfBuffer header;
    for (uint8_t c : kSwfSignature)
        header.WriteU8(c);
    header.WriteU8(kSwfVersion);
    header.WriteU32(static_cast<uint32_t>(fileBytes));
    CSwfRect(0, 0, m_stageWidthTwips, m_stageHeightTwips).Write(header);
    // Frame rate is 8.8 fixed point: whole frames per second only.
    header.WriteU8(0);
    header.WriteU8(static_cast<uint32_t>(std::clamp(m_frameRate, 0, 255)));
    header.WriteU16(static_cast<uint32_t>(tagList.FrameCount()));
    SwfCheck(header.GetSize() == kSwfHeaderBytes, "SWF: a header of the wrong size");
    buffer.Overwrite(0, header);

    if (!path)
        return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool whole = buffer.WriteToFile(file);
    whole = std::fclose(file) == 0 && whole;
    if (!whole)
        RemoveUnfinished(path);
    return whole;
}

// A movie cut short (a full disk) is no movie: its file goes. Only a regular
// file is removed; a device written to stays what it is.
void CSwfMovie::RemoveUnfinished(const char* path)
{
    struct stat st;
    if (stat(path, &st) == 0 && S_ISREG(st.st_mode))
        std::remove(path);
}

void CSwfMovie::Save(const char* path)
{
    // Whether or not a file was written, also when the movie could not be
    // laid out, the next movie starts afresh.
    try {
        WriteMovie(path);
    } catch (...) {
        ResetAfterSave();
        throw;
    }
    ResetAfterSave();
}

void CSwfMovie::ResetAfterSave()
{
    ResetCharacterId();
    m_placements.clear();
    m_frames.clear();
    m_usedFrames = 0;
}

// --- CSwfDisplayObject ---------------------------------------------------

int CSwfDisplayObject::Place(CSwfFrame& frame, CSwfMovie& movie)
{
    auto* place = static_cast<CSwfPlaceObject2*>(frame.AddTag(std::make_unique<CSwfPlaceObject2>(
        static_cast<uint16_t>(m_requestedDepth), static_cast<uint16_t>(m_characterId),
        HasTransform() ? MakeMatrix() : nullptr)));
    return movie.AddPlacement(m_characterId, place, m_requestedDepth);
}

void CSwfDisplayObject::Remove(CSwfFrame& frame, CSwfMovie& movie)
{
    auto* remove = static_cast<CSwfRemoveObject*>(frame.AddTag(std::make_unique<CSwfRemoveObject>(
        static_cast<uint16_t>(m_characterId), static_cast<uint16_t>(m_requestedDepth))));
    movie.SetRemoval(m_characterId, remove);
}

// --- CSwfShape -----------------------------------------------------------

CSwfShape::CSwfShape(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
    : m_xMin(xMin), m_xMax(xMax), m_yMin(yMin), m_yMax(yMax)
{
}

CSwfShape::~CSwfShape() = default;

bool CSwfShape::HasTransform() const
{
    return m_translateX != 0 || m_translateY != 0 || m_rotation != 0 || m_scaleX != kFixedOne ||
           m_scaleY != kFixedOne;
}

std::unique_ptr<CSwfMatrix> CSwfShape::MakeMatrix() const
{
    const double kPi = 3.14159265358979323846;
    double angle = m_rotation / 65536.0 * kPi / 180.0;
    double c = std::cos(angle), s = std::sin(angle);
    double sx = m_scaleX / 65536.0, sy = m_scaleY / 65536.0;
    // Rotate and scale about the centre of the bounds.
    double cx = static_cast<int32_t>((int64_t{m_xMin} + m_xMax) / 2);
    double cy = static_cast<int32_t>((int64_t{m_yMin} + m_yMax) / 2);
    auto fixed = [](double v) { return ClampMatrixValue(static_cast<int64_t>(v * 65536.0)); };
    auto twips = [](double v) { return ClampMatrixValue(static_cast<int64_t>(v)); };
    return std::make_unique<CSwfMatrix>(
        true, fixed(c * sx), fixed(c * sy), true, fixed(s * sx), fixed(-s * sy),
        twips(m_translateX - sx * (c * cx - s * cy - cx)),
        twips(m_translateY - sy * (c * cy + s * cx - cy)));
}

void CSwfShape::AddStyles(CSwfFrame& frame, CSwfDefineShape3& shape)
{
    switch (m_fillType) {
    case kFillBitmap: {
        SwfCheck(m_bitmapTag != nullptr, "SWF: a bitmap fill without its bitmap");
        const uint16_t bitmapId = m_bitmapTag->GetCharacterId();
        frame.AddTag(std::move(m_bitmapTag));
        shape.AddFillStyle(std::make_unique<CSwfBitmapFill>(
            kNoBitmapId,
            std::make_unique<CSwfMatrix>(true, kNoBitmapScale, kNoBitmapScale, false, 0, 0, 0, 0)));
        // Twips per pixel in 16.16; 64-bit because (width in twips) * 65536
        // leaves int32 from about 1640 pixels.
        int64_t scaleX = (int64_t{m_xMax} - m_xMin + 1) * kFixedOne / std::max(m_bitmapWidth, 1);
        int64_t scaleY = (int64_t{m_yMax} - m_yMin + 1) * kFixedOne / std::max(m_bitmapHeight, 1);
        m_fillStyleIndex = shape.AddFillStyle(std::make_unique<CSwfBitmapFill>(
            bitmapId, std::make_unique<CSwfMatrix>(true, ClampMatrixValue(scaleX),
                                                   ClampMatrixValue(scaleY), false, 0, 0, m_xMin,
                                                   m_yMin)));
        break;
    }
    case kFillSolid:
        m_fillStyleIndex = shape.AddFillStyle(std::make_unique<CSwfSolidFill>(m_fillColor));
        break;
    case kFillLinearGradient:
    case kFillRadialGradient:
        m_fillStyleIndex = shape.AddFillStyle(std::make_unique<CSwfGradientFill>(
            m_fillType == kFillRadialGradient, std::move(m_gradientMatrix),
            std::move(m_gradientRecords)));
        break;
    }
    if (m_lineWidthTwips > 0)
        m_lineStyleIndex = shape.AddLineStyle(m_lineWidthTwips, m_lineColor);
    shape.Finish();
}

// --- CSwfRectangle -------------------------------------------------------

CSwfRectangle::CSwfRectangle(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
    : CSwfShape(xMin, yMin, xMax, yMax)
{
}

int CSwfRectangle::Place(CSwfFrame& frame, CSwfMovie& movie)
{
    if (!m_defined) {
        auto shape = std::make_unique<CSwfDefineShape3>(CSwfRect(m_xMin, m_yMin, m_xMax, m_yMax));
        m_characterId = shape->GetCharacterId();
        AddStyles(frame, *shape);

        auto start = std::make_unique<CSwfStyleChangeRecord>();
        start->SetMoveTo(m_xMin, m_yMin);
        start->SetLineStyle(m_lineStyleIndex);
        start->SetFillStyle1(m_fillStyleIndex);
        shape->AddRecord(std::move(start));
        // The outline encloses an area one twip wider and higher than the
        // bounds. Long sides are split to fit the edge record's bit field.
        int64_t w = int64_t{m_xMax} - m_xMin + 1;
        int64_t h = int64_t{m_yMax} - m_yMin + 1;
        const int64_t sides[4][2] = {{w, 0}, {0, h}, {-w, 0}, {0, -h}};
        for (const auto& side : sides) {
            for (auto& edge : MakeStraightEdges(side[0], side[1]))
                shape->AddRecord(std::move(edge));
        }
        shape->AddRecord(std::make_unique<CSwfEndShapeRecord>());
        frame.AddTag(std::move(shape));
        m_defined = true;
    }
    if (m_noPlacement)
        return 0;
    return CSwfDisplayObject::Place(frame, movie);
}

// --- CSwfJpegPicture -----------------------------------------------------

CSwfJpegPicture::CSwfJpegPicture(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax,
                                 int widthPixels, int heightPixels, const uint8_t* jpeg,
                                 size_t length)
    : CSwfRectangle(xMin, yMin, xMax, yMax)
{
    m_fillType = kFillBitmap;
    m_bitmapWidth = widthPixels;
    m_bitmapHeight = heightPixels;
    m_bitmapLength = length;
    m_bitmapTag = std::make_unique<CSwfDefineBitsJpeg2>(jpeg, length);
}
