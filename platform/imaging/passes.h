// The picture passes the effects are built from. Every pass takes an opaque Format_RGB32
// picture (others are converted first), walks it row by row, and leaves an empty picture as it
// is. "div" is division truncating toward zero; every rounding is divideRoundHalfEven.
#pragma once

#include "platform/imaging/pixel_rows.h"

#include <QImage>
#include <QRandomGenerator>

#include <array>

namespace vem::imaging {

//! Nine kernel cells, rows top to bottom, each left to right.
using Kernel3x3 = std::array<int, 9>;

//! Each pixel byte becomes ClampByte(S div D + the addend of its colour), S the kernel's sum
//! over the pixel and its eight neighbours in the original picture; a neighbour outside the
//! picture is the nearest edge pixel. Sums run in 64 bits when the kernel needs it; a divisor of
//! 0 divides by 1.
void Convolve3x3(QImage& image, const Kernel3x3& kernel, int divisor, int addRed = 0,
                 int addGreen = 0, int addBlue = 0);

//! Adds `red`, `green`, `blue` to the bytes of their colour, clamped: the identity kernel's
//! result with those addends, by one addition per byte.
void ChangeRgbPass(QImage& image, int red, int green, int blue);

//! Every byte becomes the pixel's grey, (30 red + 59 green + 11 blue) / 100 rounded.
void GrayScalePass(QImage& image);
//! The grey GrayScalePass gives a pixel.
int grayOf(QRgb pixel);

//! A = 10 Amount for a positive Amount, else Amount; d = (|127 - c| A) div 255; a byte above
//! 127 becomes c + d, others c - d, clamped.
void ContrastPass(QImage& image, int amount);

//! g = (blue + green + red) div 3; each byte becomes g + ((c - g) S) div 128, clamped.
void SaturationPass(QImage& image, int s);

//! Every byte becomes 255 minus itself.
void InvertPass(QImage& image);

//! b = ClampByte(amount), 1 for 0; every byte becomes ClampByte(b Round(c / b)).
void PosterizePass(QImage& image, int amount);

//! Every byte becomes the smaller of c and 255 - c.
void SolarizeMaskPass(QImage& image);

//! Every byte gets c + r - amount div 2, clamped, r = random(amount) drawn per byte in the
//! order blue, green, red.
void ColorNoisePass(QImage& image, int amount, QRandomGenerator& random);
//! As ColorNoisePass with one random number per pixel, added to its three bytes.
void MonoNoisePass(QImage& image, int amount, QRandomGenerator& random);

//! Squares of `amount` pixels from the top-left corner (the last ones cut short) take the
//! colour of their top-left pixel; an amount of 1 or less changes nothing.
void MosaicPass(QImage& image, int amount);

//! In place from the top: each byte becomes the average (rounded down) of four samples at
//! distance `distance` above/below and left/right. A sample above or left of the picture is the
//! pixel's own row or column, one below or right of it the last row or column. The distance is
//! limited to the smaller side less one; 0 or less changes nothing.
void SplitBlurPass(QImage& image, int distance);

//! From a copy, each pixel position (x, y) with r = random(amount): sx = x + r - random(2r),
//! sy = y + r - random(2r); when both are inside, pixel (x, sy) takes the copy's (sx, y).
void SprayPass(QImage& image, int amount, QRandomGenerator& random);

//! A copy of `first` in which, over the area both pictures cover, each byte d moves toward the
//! byte e of `second` by Round(P |e - d| / 100); P is `percent` taken as a byte, limited to
//! 1..100.
QImage BlendBitmaps(const QImage& first, const QImage& second, int percent);

//! Each byte d of `first` moves toward the byte e of `second` by Round(g |e - d| / 255), g the
//! grey of the mask pixel: black keeps `first`, white gives `second`. `second` and `mask` are
//! taken at `first`'s size, black where they are smaller.
QImage BlendThroughMask(const QImage& first, const QImage& second, const QImage& mask);

} // namespace vem::imaging
