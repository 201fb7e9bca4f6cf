// Scanned frames as a picture: a pure function over the frames' byte buffers.
#pragma once

#include "platform/imaging/picture.h"

#include <QByteArray>
#include <QImage>

#include <vector>

namespace vem::scanner {

//! What one frame holds: grey, interleaved RGB, or one colour of a three-pass scan.
enum class FrameFormat { Gray, Rgb, Red, Green, Blue };

//! A frame's parameters as the device announces them; `lines` is -1 when the height is unknown.
struct FrameParameters {
    FrameFormat format = FrameFormat::Gray;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = 0;
    int depth = 8;
};

struct Frame {
    FrameParameters parameters;
    QByteArray data;  //!< the bytes read, lines of bytesPerLine each
};

enum class FrameError { None, TooLarge, Malformed };

//! Checks parameters before reading: depth 1, 8 or 16; bytesPerLine at least what
//! pixelsPerLine needs; pixelsPerLine x lines within maxPixels (an unknown height counts one line).
FrameError checkFrameParameters(const FrameParameters& parameters, qint64 maxPixels);

//! How many bytes of the frame to read at most: the announced size, or for an unknown height
//! the lines that stay within maxPixels. Data past it makes an unknown height TooLarge and is
//! otherwise ignored.
qint64 frameByteLimit(const FrameParameters& parameters, qint64 maxPixels);

struct AssembledPicture {
    QImage image;  //!< RGB32; null when no whole line arrived
    FrameError error = FrameError::None;
};

//! The picture of one scan: a Gray or Rgb frame, or three single-colour frames in any order.
//! Depth 1 is one bit a sample, most significant first (grey 1 is black, a colour bit 1 is full
//! intensity); depth 16 takes each sample's high byte (samples in host order). Each line's
//! padding up to bytesPerLine is skipped. The height is the whole lines that arrived, at most the
//! announced lines (for three frames, the fewest of them); data past them is ignored. A channel
//! missing from three-pass frames stays 0. Frames that do not fit together, or parameters that
//! checkFrameParameters refuses, give Malformed; more than maxPixels gives TooLarge.
AssembledPicture assembleFrames(const std::vector<Frame>& frames,
                                qint64 maxPixels = vem::imaging::MaxPicturePixels);

} // namespace vem::scanner
