// Where an image preview puts a picture inside its box: at its own size and
// centred when it is smaller both ways, else fitted with its aspect ratio kept
// and centred along the other axis.
#pragma once

struct PreviewPlacement {
    int x = 0;          // offset from the box's left edge
    int y = 0;          // offset from the box's top edge
    int width = 0;
    int height = 0;
    bool stretched = false;   // false: drawn at the image's own size
};

// The placement of a `width` x `height` image in a `boxWidth` x `boxHeight`
// box. An empty image or box gives an empty placement.
PreviewPlacement FitPreview(int boxWidth, int boxHeight, int width, int height) noexcept;
