// Colours: TColor holds red in the low byte, then green, then blue; a set high
// bit names a system colour (its index in the low byte), and clNone means "no
// colour".
#pragma once

#include <cstdint>

using TColor = int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours by their COLOR_* index.
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;

// The plain red-green-blue value of a colour: system colours are looked up
// (the desktop's current ones on Windows, the classic defaults elsewhere);
// clNone and clDefault give black.
uint32_t ColorToRGB(TColor Color);

inline uint8_t ColorRed(uint32_t rgb) { return static_cast<uint8_t>(rgb); }
inline uint8_t ColorGreen(uint32_t rgb) { return static_cast<uint8_t>(rgb >> 8); }
inline uint8_t ColorBlue(uint32_t rgb) { return static_cast<uint8_t>(rgb >> 16); }
