// The main frame's decisions apart from any window: the common size of a
// project, the engine records of its two images, the render's settings block
// and point pairs, the slider's render ticks, what closing a project resets,
// which commands are enabled or checked, and the arrangements' rectangles.
#pragma once

#include <string>

#include "advance/advance_curves.h"
#include "mfc/collections.h"
#include "morph/morph_types.h"

class CRasterImage;

// ---- starting a project
struct ProjectSize {
    int width;
    int height;
};
// Both images take the larger width and the larger height.
ProjectSize CommonProjectSize(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

// The engine record of an image: its pixels top-down in engine format, and
// as background the colour of its top-left pixel. An empty record for an
// invalid image.
MorphImageBuffer MakeMorphRecord(const CRasterImage& image);

// ---- rendering
// What the advance control bar hands the render command.
using AdvanceBarSettings = warpwright::AdvanceSettings;
// The bar's settings at its start: transparence mode, every curve the
// identity, the first blend type and a soft edge of 20.
AdvanceBarSettings DefaultAdvanceBarSettings();
MorphSettingsBlock MakeSettingsBlock(const AdvanceBarSettings& settings);

// The pairs of the two lists: as many as the shorter list holds (and no more
// than the engine takes), x = value >> 16, y = value & 0xFFFF.
void MakeControlPointPairs(const CPtrList& source, const CPtrList& target, ControlPointPairs& pairs);

// The 100 ms tick of the frame-position slider: true when it asks for a
// render (the position moved and no movie is being made); the position is
// remembered either way.
bool SliderTickRenders(int position, bool movieRunning, int& lastPosition);

// The degree edit's text: "%.2f" of position / maximum.
std::string DegreeText(int position, int maximum);

// ---- closing a project
// The part of the main frame's state that a project sets and closing resets.
struct ProjectState {
    int tool = 0;
    int renderComplete = 0;
    int clickTurn = 1;
    std::string projectPath;
    int cropBottom = 0;
    int cropLeft = 0;
    int cropRight = 0;
    int cropTop = 0;
    int resizeEnabled = 0;
    int resizeWidth = 0;
    int resizeHeight = 0;
};
void ResetProjectState(ProjectState& state);

// ---- commands
struct CommandFacts {
    bool project = false;  // an engine exists
    bool canUndo = false;
    bool canRedo = false;
    int tool = 0;
    bool viewBarVisible = false;
};
struct CommandLook {
    bool handled = false;  // the frame decides this command's look
    bool enabled = true;
    int checked = -1;  // -1: no check mark to set; 0 or 1
};
CommandLook LookOfCommand(unsigned id, const CommandFacts& facts);

// The tool a tool command selects: its tool, or 0 when it is already active;
// -1 for a command that is not a tool command.
int ToolOfCommand(unsigned id, int currentTool);

// ---- arrangements
struct ArrangedRect {
    int left;
    int top;
    int width;
    int height;
};
// The windows of arrangement 1 (source, target, morph side by side, a third
// of the width each) or 2 (source and target, half the width each).
int ArrangementWindowCount(int arrangement);
ArrangedRect ArrangementRect(int arrangement, int index, int clientWidth, int clientHeight);

// ---- the MDI client's background
// The palette a DIB of this many bits per pixel gets from its colour table:
// only 8 bits or fewer have a table; 0 colours used means all 2^bits.
int MdiBitmapPaletteSize(int bitsPerPixel, unsigned coloursUsed);
