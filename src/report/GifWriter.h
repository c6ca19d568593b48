#pragma once
// A picture as a GIF (GIF89a, one image, 256 colours at most), written
// through giflib. Pictures of at most 256 colours keep them exactly; others
// get 256 colours by median cut over their own colours, every pixel the
// colour of its box, with no dithering so text stays crisp.

#include <QImage>
#include <QList>
#include <QRgb>

class QIODevice;

// The palette a picture is written with.
QList<QRgb> GifPalette(const QImage& image);

// False when the device refused a write or giflib failed.
bool WriteGif(const QImage& image, QIODevice& device);
