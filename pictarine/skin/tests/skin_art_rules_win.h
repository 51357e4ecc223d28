// Every skin bitmap the program carries (the table's, look by look, and the
// nine outside it), with how the drawing code treats the colour 0xFF00FF in
// it and what it stretches: the rules the art must follow.
#pragma once

#include <string>
#include <vector>

// Where a picture may hold 0xFF00FF, following the code that draws it.
enum class SkinMask {
    None,        // drawn opaque: never
    Anywhere,    // drawn masked with 0xFF00FF, round its outline
    Button,      // nine-part: corners masked only when the look's buttons are transparent
    TitleButton, // masked only when the look's title buttons are transparent
    BarEnds,     // three-part bar: the ends masked, the middle stretched opaque
    TabEnds,     // two tabs, each three-part, keyed by their top-left pixel
    TopLeftKey,  // an image button's picture: keyed by its top-left pixel
    WhiteKey,    // keyed by white (the menu's check mark)
};

// What the drawing code stretches, which must be flat for no seam to show.
enum class SkinStretch { None, NinePart, ThreePart, TabThreePart };

struct SkinArt {
    std::string Name;
    int Look;    // 1 MacOS .. 5 BlueGlass; 0 outside the table
    int Element; // the table's element, 0 outside it
    int Width, Height;
    int Frames; // equal frames side by side (1: used whole)
    SkinMask Mask;
    SkinStretch Stretch;
};

// The table's bitmaps look by look, then the nine outside it.
std::vector<SkinArt> AllSkinArt();
