#include "GifWriter.h"

#include <QIODevice>
#include <algorithm>
#include <gif_lib.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int MaxColours = 256;

QImage asRgb32(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

int channel(QRgb rgb, int c) {
    return c == 0 ? qRed(rgb) : c == 1 ? qGreen(rgb) : qBlue(rgb);
}

struct Colour {
    QRgb rgb;
    quint64 pixels;
};

// The palette of a picture and the index of each of its colours.
struct Palette {
    QList<QRgb> colours;
    std::unordered_map<QRgb, GifPixelType> index;
};

// Every colour of the picture with its number of pixels.
std::vector<Colour> histogram(const QImage& rgb) {
    std::unordered_map<QRgb, quint64> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = 0;
        while (x < rgb.width()) {
            // Runs of one colour (most of a page) are counted at once.
            const QRgb c = line[x] | 0xFF000000u;
            int end = x + 1;
            while (end < rgb.width() && (line[end] | 0xFF000000u) == c)
                ++end;
            counts[c] += static_cast<quint64>(end - x);
            x = end;
        }
    }
    std::vector<Colour> colours;
    colours.reserve(counts.size());
    for (const auto& [rgb, pixels] : counts)
        colours.push_back({rgb, pixels});
    // A fixed order, so the same picture always gives the same file.
    std::sort(colours.begin(), colours.end(),
              [](const Colour& a, const Colour& b) { return a.rgb < b.rgb; });
    return colours;
}

// Median cut over the picture's own colours: the box with the most pixels
// is split at its pixels' median along its widest channel, until there are
// 256 boxes or none holds two colours; each box's colour is its pixels'
// mean. A colour that covers much of the picture (the page's white, the
// silver of every other line) ends up in a box of its own, exact.
Palette paletteOf(const QImage& rgb) {
    std::vector<Colour> colours = histogram(rgb);
    struct Box {
        std::size_t begin;
        std::size_t end;
        quint64 pixels;
    };
    std::vector<Box> boxes;
    if (!colours.empty()) {
        quint64 all = 0;
        for (const Colour& c : colours)
            all += c.pixels;
        boxes.push_back({0, colours.size(), all});
    }
    while (boxes.size() < MaxColours) {
        Box* widest = nullptr;
        for (Box& box : boxes)
            if (box.end - box.begin > 1 && (!widest || box.pixels > widest->pixels))
                widest = &box;
        if (!widest)
            break;
        const auto first = colours.begin() + static_cast<std::ptrdiff_t>(widest->begin);
        const auto last = colours.begin() + static_cast<std::ptrdiff_t>(widest->end);
        int axis = 0;
        int range = -1;
        for (int c = 0; c < 3; ++c) {
            const auto [lo, hi] =
                std::minmax_element(first, last, [c](const Colour& a, const Colour& b) {
                    return channel(a.rgb, c) < channel(b.rgb, c);
                });
            if (channel(hi->rgb, c) - channel(lo->rgb, c) > range) {
                range = channel(hi->rgb, c) - channel(lo->rgb, c);
                axis = c;
            }
        }
        std::sort(first, last, [axis](const Colour& a, const Colour& b) {
            return channel(a.rgb, axis) < channel(b.rgb, axis) ||
                   (channel(a.rgb, axis) == channel(b.rgb, axis) && a.rgb < b.rgb);
        });
        // The second box starts at the first colour past half the pixels;
        // each box keeps at least one colour.
        std::size_t cut = widest->begin + 1;
        quint64 running = colours[widest->begin].pixels;
        while (cut < widest->end - 1 && running * 2 < widest->pixels)
            running += colours[cut++].pixels;
        const Box second{cut, widest->end, widest->pixels - running};
        widest->end = cut;
        widest->pixels = running;
        boxes.push_back(second);
    }
    Palette palette;
    for (const Box& box : boxes) {
        quint64 r = 0, g = 0, b = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            r += static_cast<quint64>(qRed(colours[i].rgb)) * colours[i].pixels;
            g += static_cast<quint64>(qGreen(colours[i].rgb)) * colours[i].pixels;
            b += static_cast<quint64>(qBlue(colours[i].rgb)) * colours[i].pixels;
            palette.index.emplace(colours[i].rgb,
                                  static_cast<GifPixelType>(palette.colours.size()));
        }
        const quint64 n = std::max<quint64>(box.pixels, 1);
        palette.colours << qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
    }
    return palette;
}

int writeToDevice(GifFileType* gif, const GifByteType* data, int length) {
    auto* device = static_cast<QIODevice*>(gif->UserData);
    const qint64 written = device->write(reinterpret_cast<const char*>(data), length);
    return written == length ? length : 0;
}

} // namespace

QList<QRgb> GifPalette(const QImage& image) {
    return image.isNull() ? QList<QRgb>() : paletteOf(asRgb32(image)).colours;
}

bool WriteGif(const QImage& image, QIODevice& device) {
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return false;
    const QImage rgb = asRgb32(image);
    const Palette palette = paletteOf(rgb);

    // giflib wants a colour map of a power of two entries.
    std::vector<GifColorType> colours(MaxColours, GifColorType{0, 0, 0});
    for (int i = 0; i < palette.colours.size(); ++i) {
        const QRgb c = palette.colours[i];
        colours[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(qRed(c)),
                                                static_cast<GifByteType>(qGreen(c)),
                                                static_cast<GifByteType>(qBlue(c))};
    }
    ColorMapObject* map = GifMakeMapObject(MaxColours, colours.data());
    if (!map)
        return false;
    int error = 0;
    GifFileType* gif = EGifOpen(&device, writeToDevice, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, rgb.width(), rgb.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, rgb.width(), rgb.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(rgb.width()));
    for (int y = 0; ok && y < rgb.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        QRgb last = 0;
        GifPixelType index = 0;
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = pixels[x] | 0xFF000000u;
            if (x == 0 || c != last) {
                index = palette.index.at(c);
                last = c;
            }
            line[static_cast<std::size_t>(x)] = index;
        }
        ok = EGifPutLine(gif, line.data(), rgb.width()) == GIF_OK;
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}
