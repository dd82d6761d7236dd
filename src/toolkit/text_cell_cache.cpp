#include "toolkit/text_cell_cache.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <functional>

#include "toolkit/fonts.h"
#include "toolkit/system_colors.h"

namespace sorinda {

std::size_t TextCellCache::KeyHash::operator()(const Key& key) const
{
    std::size_t h = std::hash<std::string>{}(key.text);
    for (const std::size_t part :
         {std::size_t(key.pixelSize), std::size_t(key.fontColor), std::size_t(key.brushColor)}) {
        h = h * 1000003u ^ part;
    }
    return h;
}

TextCellCache::TextCellCache(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1))
{
}

const QImage& TextCellCache::Cell(std::string_view text, int pixelSize, Rgb fontColor,
                                  Rgb brushColor)
{
    Key key{std::string(text), pixelSize, fontColor, brushColor};
    if (const auto found = index_.find(key); found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->second;
    }

    QFont font = UiFont(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QImage cell;
    if (const int width = metrics.horizontalAdvance(string); width > 0) {
        cell = QImage(width, metrics.height(), QImage::Format_RGB32);
        cell.fill(Opaque(brushColor));
        QPainter painter(&cell);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(Opaque(fontColor)));
        painter.drawText(0, metrics.ascent(), string);
    }

    if (index_.size() >= capacity_) {
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
    entries_.emplace_front(key, std::move(cell));
    index_.emplace(std::move(key), entries_.begin());
    return entries_.front().second;
}

}  // namespace sorinda
