// The picture passes the effects are built from. Every pass takes an opaque Format_RGB32
// picture (others are converted first), walks it row by row, and leaves an empty picture as it
// is. "div" is division truncating toward zero; every rounding is divideRoundHalfEven.
#pragma once

#include "platform/imaging/effects.h"
#include "platform/imaging/pixel_rows.h"

#include <QColor>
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

//! What a byte-wise pass makes of each byte value.
using ByteTable = std::array<uchar, 256>;
//! c + add, clamped (ChangeRgbPass's map of one colour).
ByteTable additionTable(int add);
//! ContrastPass's map.
ByteTable contrastTable(int amount);
//! PosterizePass's map.
ByteTable posterizeTable(int amount);
//! `first`, then `second`: several byte-wise passes as one (through mapBytes).
ByteTable followedBy(const ByteTable& first, const ByteTable& second);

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

//! Every byte c moves toward m = min(c, 255 - c) by Round(P |m - c| / 100): BlendBitmaps of the
//! picture and its copy with every byte replaced by m, in one pass. P is `percent` taken as a
//! byte, limited to 1..100.
void SolarizePass(QImage& image, int percent);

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

//! `first` in which, over the area both pictures cover, each byte d moves toward the byte e of
//! `second` by Round(P |e - d| / 100); P is `percent` taken as a byte, limited to 1..100. A
//! `first` handed over with std::move is written in place.
QImage BlendBitmaps(QImage first, const QImage& second, int percent);

//! Each byte d of `first` moves toward the byte e of `second` by Round(g |e - d| / 255), g the
//! grey of the mask pixel: black keeps `first`, white gives `second`. `second` and `mask` are
//! taken at `first`'s size, black where they are smaller. A `first` handed over with std::move is
//! written in place.
QImage BlendThroughMask(QImage first, const QImage& second, const QImage& mask);

//! A W x H gradient from `color1` to `color2` over N + 1 nested figures of `shape` at insets
//! 0..N (the figures' table lives with the function): each pixel takes the colour of the largest
//! inset whose figure holds it, step m being color1 + Round(m (color2 - color1) / N) per byte.
//! Without `frameMode` N follows the shape and `n` plays no part. N is raised to 1, limited by
//! the shape, and at least 1 after that. `hard` draws only the figure at inset N in `color2`
//! and turns the result into a mask: black where it is exactly `color1`, white elsewhere,
//! softened. `frameMode` softens before that. Null for an empty size.
QImage DrawShapeGradient(const QColor& color1, const QColor& color2, int width, int height, int n,
                         TaiGradShape shape, bool frameMode, bool hard);

//! Whether the figure of `shape` at `inset` in a W x H picture holds pixel (x, y): a rectangle,
//! rounded rectangle (corner radius inset / 2) or ellipse over its corners' rectangle, right and
//! bottom edges excluded, judged at the pixel's centre.
bool shapeHolds(TaiGradShape shape, int inset, int width, int height, int x, int y);

//! A W x H picture of `background` covered with random aliased round-ended strokes down and to
//! the right (bsdLeft), down and to the left (bsdRight) or both (bsdCross).
QImage BrushStrokeEngine(const QColor& brushColor, const QColor& backgroundColor, int width,
                         int height, int maxPenWidth, int clrDeviation, int dirDeviation,
                         int fancyness, int length, int density, TBrushStrokeDirection direction,
                         QRandomGenerator& random);

//! A W x H picture covered with `tile` unscaled, side by side from the top-left corner, cut off
//! at the edges; black when the tile is empty. Null for an empty size.
QImage TileInto(const QImage& tile, int width, int height);

} // namespace vem::imaging
