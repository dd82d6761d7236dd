#include "settings/color_box.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "toolkit/announcer.h"
#include "toolkit/system_colors.h"

namespace sorinda {

namespace {

struct Entry {
    const char* name;
    TColor color;
};

// Entry 0's colour is only its starting custom colour.
constexpr Entry Entries[TColorBox::EntryCount] = {
    {"カスタム...", clBlack}, {"黒", clBlack},       {"茶色", clMaroon},
    {"緑", clGreen},          {"オリーブ", clOlive}, {"紺", clNavy},
    {"紫", clPurple},         {"青緑", clTeal},      {"暗い灰色", clGray},
    {"銀色", clSilver},       {"赤", clRed},         {"ライム", clLime},
    {"黄色", clYellow},       {"青", clBlue},        {"赤紫", clFuchsia},
    {"水色", clAqua},         {"白", clWhite},       {"Money Green", clMoneyGreen},
    {"空色", clSkyBlue},      {"クリーム", clCream}, {"明るい灰色", clMedGray},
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
