// PaintThumbnailCell: one cell of the thumbnail grid with its top-left corner
// at (X, Y): name band, body, thumbnail with its sunken frame and size
// caption, format and EXIF badges and the print-copy tags, or the format's
// placeholder while the thumbnail is not made. Everything is drawn from
// pixel memory: no picture gets a GDI handle.
#pragma once

#include "thumbnails/thumb_grid.h"
#include "thumbnails/thumb_record.h"

#include "forms/canvas_win.h"

void PaintThumbnailCell(TCanvas& Canvas, int32_t X, int32_t Y, const ThumbRecord& Record, const TGridMetrics& Grid);
