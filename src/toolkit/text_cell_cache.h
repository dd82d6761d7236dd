#pragma once

#include <QImage>
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/base/color.h"

namespace sorinda {

// Rendered opaque text cells, kept because a picture writes the same few scale
// numbers again and again. Least recently used cells are dropped beyond the
// capacity. Rendering needs a QGuiApplication; one thread only.
class TextCellCache {
public:
    explicit TextCellCache(std::size_t capacity);

    // The cell of text (advance width x font height), brush-filled, with the
    // text in the font colour without antialiasing (ink outside the cell is
    // cut); null for empty text.
    const QImage& Cell(std::string_view text, int pixelSize, Rgb fontColor, Rgb brushColor);
    std::size_t Size() const { return index_.size(); }

private:
    struct Key {
        std::string text;
        int pixelSize;
        Rgb fontColor;
        Rgb brushColor;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    using Entries = std::list<std::pair<Key, QImage>>;

    std::size_t capacity_;
    Entries entries_;  // most recently used first
    std::unordered_map<Key, Entries::iterator, KeyHash> index_;
};

}  // namespace sorinda
