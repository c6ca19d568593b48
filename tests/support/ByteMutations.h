#pragma once
// What the file readers' robustness tests feed them: a good file with a few
// random edits (bytes changed, fragments of the format inserted, runs deleted
// or doubled, the file cut short, random bytes inserted), and files made of
// format fragments and random bytes alone. The same seed gives the same bytes.

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <random>
#include <span>

// One to eight edits of bytes; a doubled run is at most longestCopy bytes.
inline QByteArray MutateBytes(QByteArray bytes, std::mt19937& rng,
                              std::span<const char* const> fragments, int longestCopy) {
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        const auto at = [&] {
            return bytes.isEmpty() ? 0 : static_cast<int>(rng() % bytes.size());
        };
        switch (rng() % 6) {
        case 0: // change a byte
            if (!bytes.isEmpty())
                bytes[at()] = static_cast<char>(rng());
            break;
        case 1: { // insert a fragment ("" stands for one NUL byte)
            const char* fragment = fragments[rng() % fragments.size()];
            bytes.insert(at(), QByteArray(fragment, qMax<qsizetype>(1, std::strlen(fragment))));
            break;
        }
        case 2: // delete a run
            if (!bytes.isEmpty())
                bytes.remove(at(), 1 + static_cast<int>(rng() % 40));
            break;
        case 3: // duplicate a run
            if (!bytes.isEmpty()) {
                const int from = at();
                bytes.insert(at(), bytes.mid(from, 1 + static_cast<int>(rng() % longestCopy)));
            }
            break;
        case 4: // cut the file short
            bytes.truncate(at());
            break;
        default: // random bytes
            for (int i = static_cast<int>(rng() % 16); i > 0; --i)
                bytes.insert(at(), static_cast<char>(rng()));
            break;
        }
    }
    return bytes;
}

// Up to mostParts - 1 parts, each a fragment or up to eleven random bytes.
inline QByteArray RandomFileBytes(std::mt19937& rng, std::span<const char* const> fragments,
                                  int mostParts) {
    QByteArray bytes;
    const int parts = static_cast<int>(rng() % mostParts);
    for (int i = 0; i < parts; ++i) {
        if (rng() % 2)
            bytes += fragments[rng() % fragments.size()];
        else
            for (int n = static_cast<int>(rng() % 12); n > 0; --n)
                bytes += static_cast<char>(rng());
    }
    return bytes;
}
