#include "comparison.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace sorinda::test {

namespace {

bool ChannelsDiffer(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > ChannelThreshold ||
           std::abs(qGreen(a) - qGreen(b)) > ChannelThreshold ||
           std::abs(qBlue(a) - qBlue(b)) > ChannelThreshold;
}

// Written by PNG's writer at its strongest compression: the references are committed.
bool SavePng(const QImage& image, const QString& path) { return image.save(path, "PNG", 0); }

}  // namespace

Comparison Compare(const QImage& expected, const QImage& actual)
{
    Comparison result;
    result.sameSize = expected.size() == actual.size();
    if (!result.sameSize) return result;
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);
    const QImage got = actual.convertToFormat(QImage::Format_RGB32);
    result.diff = QImage(want.size(), QImage::Format_RGB32);
    for (int y = 0; y < want.height(); ++y) {
        const auto* wantLine = reinterpret_cast<const QRgb*>(want.constScanLine(y));
        const auto* gotLine = reinterpret_cast<const QRgb*>(got.constScanLine(y));
        auto* diffLine = reinterpret_cast<QRgb*>(result.diff.scanLine(y));
        for (int x = 0; x < want.width(); ++x) {
            if (ChannelsDiffer(wantLine[x], gotLine[x])) {
                ++result.differing;
                diffLine[x] = qRgb(255, 0, 0);
            } else {
                const int grey = 64 + qGray(wantLine[x]) / 4;
                diffLine[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return result;
}

qsizetype AllowedDiffering(QSize size)
{
    return static_cast<qsizetype>(
        std::floor(static_cast<double>(size.width()) * size.height() * MaxDifferingFraction));
}

bool Matches(const Comparison& comparison, QSize size)
{
    return comparison.sameSize && comparison.differing <= AllowedDiffering(size);
}

void CheckGolden(const QImage& actual, const QString& name)
{
    const QString reference = QDir(SORINDA_GOLDEN_SOURCE_DIR).filePath(name + ".png");
    if (qEnvironmentVariable("SORINDA_UPDATE_GOLDEN") == "1") {
        ASSERT_TRUE(SavePng(actual.convertToFormat(QImage::Format_RGB32), reference))
            << reference.toStdString();
        std::cout << "golden picture rewritten: " << reference.toStdString() << '\n';
        return;
    }
    const QImage expected(reference);
    ASSERT_FALSE(expected.isNull()) << "no reference " << reference.toStdString()
                                    << " (SORINDA_UPDATE_GOLDEN=1 writes the references)";
    const Comparison comparison = Compare(expected, actual);
    if (Matches(comparison, expected.size())) return;

    const QDir output(SORINDA_GOLDEN_OUTPUT_DIR);
    ASSERT_TRUE(output.mkpath("."));
    const QString actualPath = output.filePath(name + ".actual.png");
    ASSERT_TRUE(SavePng(actual, actualPath));
    if (!comparison.sameSize) {
        FAIL() << name.toStdString() << ": the picture is " << actual.width() << " × "
               << actual.height() << ", the reference " << expected.width() << " × "
               << expected.height() << "\n  actual:    " << actualPath.toStdString()
               << "\n  reference: " << reference.toStdString();
    }
    const QString diffPath = output.filePath(name + ".diff.png");
    ASSERT_TRUE(SavePng(comparison.diff, diffPath));
    FAIL() << name.toStdString() << ": " << comparison.differing << " pixels differ, "
           << AllowedDiffering(expected.size()) << " may\n  actual:    " << actualPath.toStdString()
           << "\n  diff:      " << diffPath.toStdString()
           << "\n  reference: " << reference.toStdString();
}

}  // namespace sorinda::test
