#pragma once

// Golden pictures: a window's picture compared with a reference PNG within a
// tolerance, so that a visual change shows up in review.
//
// Two pictures of the same size match when at most MaxDifferingFraction of their
// pixels differ, a pixel differing when one of its channels does by more than
// ChannelThreshold. The threshold absorbs the last bits of antialiased blending
// (Qt's raster engine takes other SIMD paths on other processors); the small
// fraction absorbs a few stray pixels of font hinting, while a line moved by one
// pixel, a changed colour or a missing caption changes far more.

#include <QImage>
#include <QString>

namespace sorinda::test {

inline constexpr int ChannelThreshold = 8;            // of 255
inline constexpr double MaxDifferingFraction = 1e-4;  // 0.01 % of the pixels

struct Comparison {
    bool sameSize = false;
    // Pixels with a channel more than ChannelThreshold apart; 0 when the sizes differ.
    qsizetype differing = 0;
    // The expected picture dimmed to grey with every differing pixel in red; null
    // when the sizes differ.
    QImage diff;
};

Comparison Compare(const QImage& expected, const QImage& actual);

// How many differing pixels a picture of `size` may have and still match.
qsizetype AllowedDiffering(QSize size);

bool Matches(const Comparison& comparison, QSize size);

// With SORINDA_UPDATE_GOLDEN=1 in the environment, writes `actual` as the reference
// `name`.png in the source tree. Otherwise compares it with that reference and, on a
// mismatch, fails the running test naming the differing pixels and where the actual
// and the diff pictures were written.
void CheckGolden(const QImage& actual, const QString& name);

}  // namespace sorinda::test
