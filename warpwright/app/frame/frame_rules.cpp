// The main frame's decisions apart from any window.
#include "frame/frame_rules.h"

#include <algorithm>
#include <cstdio>

#include "app/control_point_list.h"
#include "app/point_tools.h"
#include "imagelib/raster_image.h"
#include "app/warpwright_ids.h"

// Works out the frame's decisions from plain arguments, so the results can be had without a window
// or a message loop. Images, curves and point lists are turned into the records a render takes,
// while command ids and facts are turned into tools, check marks and enabled states. LookOfCommand
// settles its fixed cases itself and leaves the tool commands to ToolOfCommand, so both share one
// id table. No state is kept here: what must last between calls, such as the slider's last
// position, belongs to the caller and is passed by reference.
ProjectSize CommonProjectSize(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
{
    return ProjectSize{std::max(sourceWidth, targetWidth), std::max(sourceHeight, targetHeight)};
}

MorphImageBuffer MakeMorphRecord(const CRasterImage& image)
{
    MorphImageBuffer record;
    // The zero-size test also protects the background below, which reads the first three bytes of
    // the pixels.
    if (!image.IsValid() || image.GetWidth() == 0 || image.GetHeight() == 0) {
        return record;
    }
    record.width = static_cast<int32_t>(image.GetWidth());
    record.height = static_cast<int32_t>(image.GetHeight());
    // The rows lie end to end without padding; the single running pointer below depends on that.
    record.pixels.assign(static_cast<size_t>(record.width) * static_cast<size_t>(record.height) * kMorphBytesPerPixel,
                         0);
    // The image counts its rows from the bottom, the record from the top.
    BYTE* out = record.pixels.data();
    for (long row = 0; row < record.height; ++row) {
        // With a height of 3, record rows 0, 1 and 2 read image rows 2, 1 and 0.
        const long y = record.height - 1 - row;
        for (long x = 0; x < record.width; ++x, out += kMorphBytesPerPixel) {
            const RGBQUAD c = image.GetPixelColor(x, y);
            out[kMorphRed] = c.rgbRed;
            out[kMorphGreen] = c.rgbGreen;
            out[kMorphBlue] = c.rgbBlue;
        }
    }
    // The first pixel written is the top-left one. A COLORREF keeps red in its lowest byte: red
    // 10, green 20 and blue 30 give 0x001E140A.
    record.background = static_cast<COLORREF>(record.pixels[kMorphRed]) |
                         static_cast<COLORREF>(record.pixels[kMorphGreen]) << 8 |
                         static_cast<COLORREF>(record.pixels[kMorphBlue]) << 16;
    return record;
}

AdvanceBarSettings DefaultAdvanceBarSettings()
{
    // Only the curves are filled here; the mode, blend type and soft edge keep the values the type
    // itself starts with.
    AdvanceBarSettings settings;
    for (int i = 0; i < kMorphPositions; ++i) {
        settings.transparence[i] = static_cast<float>(i);
        settings.distortion[i] = static_cast<float>(i);
        settings.blend[i] = static_cast<float>(i);
    }
    return settings;
}

MorphSettingsBlock MakeSettingsBlock(const AdvanceBarSettings& settings)
{
    // Value-initialised, so a field that is not assigned below still has a defined value.
    MorphSettingsBlock block{};
    block.mode = settings.mode;
    std::copy(settings.distortion, settings.distortion + kMorphPositions, block.distortion);
    std::copy(settings.transparence, settings.transparence + kMorphPositions, block.transparence);
    std::copy(settings.blend, settings.blend + kMorphPositions, block.blend);
    block.blendType = settings.blendType;
    block.softEdge = static_cast<float>(settings.softEdge);
    return block;
}

void MakeControlPointPairs(const CPtrList& source, const CPtrList& target, ControlPointPairs& pairs)
{
    // Lists of 5 and 3 points give 3 pairs, matched by index; the longer list's last two are left
    // out. Array entries from count onwards are not written, so a reader must stop at count.
    const int count = std::min({static_cast<int>(source.GetCount()), static_cast<int>(target.GetCount()),
                                kMorphMaxPoints});
    pairs.count = count;
    for (int i = 0; i < count; ++i) {
        const PackedControlPoint s = ControlPointAt(source, i);
        const PackedControlPoint t = ControlPointAt(target, i);
        pairs.source[i] = MorphPoint{static_cast<float>(ControlPointX(s)), static_cast<float>(ControlPointY(s))};
        pairs.target[i] = MorphPoint{static_cast<float>(ControlPointX(t)), static_cast<float>(ControlPointY(t))};
    }
}

bool SliderTickRenders(int position, bool movieRunning, int& lastPosition)
{
    // Compared before the position is stored. A move from 4 to 5 during a movie returns false and
    // is still stored, so a later tick at 5 asks for no render either.
    const bool renders = position != lastPosition && !movieRunning;
    lastPosition = position;
    return renders;
}

std::string DegreeText(int position, int maximum)
{
    char text[32];
    // 50 of 200 gives "0.25"; a maximum of zero or less gives "0.00" instead of a division by
    // zero.
    std::snprintf(text, sizeof text, "%.2f", maximum > 0 ? static_cast<double>(position) / maximum : 0.0);
    return text;
}

// Assigning a fresh object brings back every member's initialiser, including clickTurn's 1, so a
// field added to the struct is reset without a change here.
void ResetProjectState(ProjectState& state) { state = ProjectState{}; }

int ToolOfCommand(unsigned id, int currentTool)
{
    int tool;
    switch (id) {
    case ID_TOOL_NORMAL:
        return kToolNormal;
    case ID_TOOL_ADD_POINT:
        tool = kToolAddPoint;
        break;
    case ID_TOOL_ADD_TWO_POINTS:
        tool = kToolAddTwoPoints;
        break;
    case ID_TOOL_MOVE_POINT:
        tool = kToolMovePoint;
        break;
    case ID_TOOL_DELETE_POINT:
        tool = kToolDeletePoint;
        break;
    // "Increase Magnification" takes the tool that enlarges (x 1.3), and
    // "Decrease" the one that shrinks.
    case ID_TOOL_ZOOM_IN:
        tool = kToolZoomIn;
        break;
    case ID_TOOL_ZOOM_OUT:
        tool = kToolZoomOut;
        break;
    default:
        return -1;
    }
    // Choosing the active tool again switches it off. A currentTool of -1 matches no tool, which
    // lets a caller ask for the plain mapping.
    return currentTool == tool ? kToolNormal : tool;
}

CommandLook LookOfCommand(unsigned id, const CommandFacts& facts)
{
    CommandLook look;
    look.handled = true;
    switch (id) {
    case ID_PROJECT_SAVE:
    case ID_PROJECT_SAVE_AS:
    case ID_IMAGE_SAVE:
    case ID_IMAGE_SAVE_AS:
    case ID_CROP_RESIZE:
    case ID_PRODUCE_ANIMATION:
    case ID_SHOW_CONTROL_POINTS:
    case ID_SHOW_POINT_FLAGS:
    case ID_ARRANGE_1:
        look.enabled = facts.project;
        return look;
    case 57643:  // undo
        look.enabled = facts.project && facts.canUndo;
        return look;
    case 57644:  // redo
        look.enabled = facts.project && facts.canRedo;
        return look;
    case ID_TOOL_NORMAL:
        look.checked = 0;
        return look;
    case ID_VIEW_ADVANCE_BAR:
        look.checked = facts.viewBarVisible ? 1 : 0;
        return look;
    default:
        break;
    }
    // Passing -1 avoids the toggle; with facts.tool, the active tool would come back as normal and
    // lose its check mark.
    const int tool = ToolOfCommand(id, -1);
    if (tool > 0) {
        look.checked = facts.tool == tool ? 1 : 0;
        return look;
    }
    // Neither a fixed case nor a tool: the early claim is withdrawn so the caller leaves the
    // command alone.
    look.handled = false;
    return look;
}

// Any value other than 1 counts as the two-window arrangement.
int ArrangementWindowCount(int arrangement) { return arrangement == 1 ? 3 : 2; }

ArrangedRect ArrangementRect(int arrangement, int index, int clientWidth, int clientHeight)
{
    const int parts = ArrangementWindowCount(arrangement);
    // Rounded down: a client 1001 wide in three parts gives widths of 333 and left edges 0, 333
    // and 667.
    const int width = clientWidth / parts;
    // The last window starts at index x width / parts of the whole width.
    const int left = index * clientWidth / parts;
    return ArrangedRect{left, 0, width, clientHeight};
}

int MdiBitmapPaletteSize(int bitsPerPixel, unsigned coloursUsed)
{
    // The upper bound also keeps the shift below small.
    if (bitsPerPixel <= 0 || bitsPerPixel > 8) {
        return 0;
    }
    const unsigned all = 1u << bitsPerPixel;
    // At 4 bits the table has 16 entries: 0 or 20 colours used give 16, and 10 give 10.
    return static_cast<int>(coloursUsed == 0 || coloursUsed > all ? all : coloursUsed);
}
