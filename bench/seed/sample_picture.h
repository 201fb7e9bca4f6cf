// A product picture for the sample data: a real JPEG of about the size asked for.
#pragma once

#include <QByteArray>

namespace vem::bench {

//! A JPEG of a gradient with noise, its quality (and if need be its size in pixels) chosen so
//! that the file is close to `targetBytes` without exceeding it by more than a few percent.
//! Throws BenchError when Qt has no JPEG writer.
QByteArray makeSamplePicture(int targetBytes, quint32 seed);

} // namespace vem::bench
