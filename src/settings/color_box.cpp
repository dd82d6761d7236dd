#include "settings/color_box.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "toolkit/accessibility.h"
#include "toolkit/widgets.h"

namespace sorinda {

namespace {

struct Entry {
    const char* name;
    TColor color;
};

// Entry 0's colour is only its starting custom colour.
constexpr Entry Entries[TColorBox::EntryCount] = {
    {"カスタム...", 0x00000000}, {"黒", 0x00000000},       {"茶色", 0x00000080},
    {"緑", 0x00008000},          {"オリーブ", 0x00008080}, {"紺", 0x00800000},
    {"紫", 0x00800080},          {"青緑", 0x00808000},     {"暗い灰色", 0x00808080},
    {"銀色", 0x00C0C0C0},        {"赤", 0x000000FF},       {"ライム", 0x0000FF00},
    {"黄色", 0x0000FFFF},        {"青", 0x00FF0000},       {"赤紫", 0x00FF00FF},
    {"水色", 0x00FFFF00},        {"白", 0x00FFFFFF},       {"Money Green", 0x00C0DCC0},
    {"空色", 0x00F0CAA6},        {"クリーム", 0x00F0FBFF}, {"明るい灰色", 0x00A4A0A0},
};

constexpr QSize SwatchSize(12, 12);

TColor FromQColor(const QColor& color)
{
    return static_cast<TColor>(static_cast<unsigned>(color.red()) |
                               (static_cast<unsigned>(color.green()) << 8) |
                               (static_cast<unsigned>(color.blue()) << 16));
}

QIcon Swatch(TColor color)
{
    QPixmap pixmap(SwatchSize);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, SwatchSize.width() - 1, SwatchSize.height() - 1);
    return QIcon(pixmap);
}

class FixedHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), TColorBox::ItemHeight};
    }
};

}  // namespace

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setIconSize(SwatchSize);
    setItemDelegate(new FixedHeightDelegate(this));
    for (const Entry& entry : Entries)
        addItem(Swatch(entry.color), QString::fromUtf8(entry.name), entry.color);
    connect(this, &QComboBox::activated, this, &TColorBox::EntryChosen);
    // Screen readers keep silent when a closed list steps to another entry.
    auto* announcer = new TAnnouncer(this);
    connect(this, &QComboBox::currentTextChanged, announcer,
            [this, announcer](const QString& name) {
                if (hasFocus()) announcer->Announce(name);
            });
}

void TColorBox::SetSelected(TColor color)
{
    for (int i = 1; i < count(); ++i) {
        if (itemData(i).toInt() == color) {
            setCurrentIndex(i);
            return;
        }
    }
    SetCustomColor(color);
    setCurrentIndex(0);
}

TColor TColorBox::Selected() const { return static_cast<TColor>(currentData().toInt()); }

void TColorBox::SetCustomColor(TColor color)
{
    setItemData(0, color);
    setItemIcon(0, Swatch(color));
}

void TColorBox::PickCustomColor()
{
    QColorDialog chooser(ToQColor(itemData(0).toInt()), this);
    chooser.setObjectName("ColorDialog");
    chooser.setWindowTitle("色の設定");
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    if (chooser.exec() == QDialog::Accepted) SetCustomColor(FromQColor(chooser.selectedColor()));
    setCurrentIndex(0);
}

void TColorBox::EntryChosen(int index)
{
    if (index == 0 && !stepping_) PickCustomColor();
}

void TColorBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && currentIndex() == 0) {
        PickCustomColor();
        event->accept();
        return;
    }
    stepping_ = true;
    QComboBox::keyPressEvent(event);
    stepping_ = false;
}

void TColorBox::wheelEvent(QWheelEvent* event)
{
    stepping_ = true;
    QComboBox::wheelEvent(event);
    stepping_ = false;
}

}  // namespace sorinda

#include "color_box.moc"
