#include "settings/color_box.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "core/base/color_names.h"
#include "toolkit/accessible_factory.h"
#include "toolkit/announcer.h"
#include "toolkit/system_colors.h"

namespace sorinda {

namespace {

constexpr const char* CustomCaption = "カスタム...";
static_assert(TColorBox::EntryCount == ListedColorCount + 1);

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

// Says the colour a closed list steps to, which screen readers keep silent about.
class StepAnnouncer : public TAnnouncer {
    Q_OBJECT
public:
    using TAnnouncer::TAnnouncer;
};

// A notification that stands right below the application: Orca says a notification
// after all its ancestors, the dialog, the panel and the list, at every step.
class StepAccessible : public QAccessibleWidget {
public:
    explicit StepAccessible(StepAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {
    }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(QApplication::instance());
    }
};

QAccessibleInterface* StepFactory(const QString&, QObject* object)
{
    if (auto* announcer = qobject_cast<StepAnnouncer*>(object))
        return new StepAccessible(announcer);
    return nullptr;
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
    // Entry 0's colour is only its starting custom colour.
    addItem(Swatch(clBlack), QString::fromUtf8(CustomCaption), clBlack);
    for (std::size_t i = 0; i < ListedColorCount; ++i) {
        const NamedColor& named = NamedColors[i];
        addItem(Swatch(named.color),
                QString::fromUtf8(named.name.data(), static_cast<qsizetype>(named.name.size())),
                named.color);
    }
    connect(this, &QComboBox::activated, this, &TColorBox::EntryChosen);
    connect(this, &QComboBox::currentIndexChanged, this, &TColorBox::DescribeColor);
    DescribeColor();
    auto* announcer = new StepAnnouncer(this);
    // Asked before the announcers' own factory, which was installed first.
    InstallAccessibleFactory<StepFactory>();
    connect(this, &QComboBox::currentIndexChanged, announcer, [this, announcer] {
        if (hasFocus()) announcer->Announce(SpokenColor());
    });
}

QString TColorBox::SpokenColor() const
{
    if (currentIndex() != 0) return currentText();
    const std::optional<std::string_view> name = NameOfColor(Selected());
    if (!name) return currentText();
    return currentText() + "（" +
           QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size())) + "）";
}

void TColorBox::DescribeColor()
{
    // Orca says neither the value nor the name of a labelled drop-down list when it
    // gets the focus, but it says its description.
    setAccessibleDescription(SpokenColor());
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
    DescribeColor();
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
