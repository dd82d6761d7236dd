#include "toolkit/dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

#include "core/base/errors.h"
#include "toolkit/window_frame.h"

namespace sorinda {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A message box breaks its line once at LF CR, CR LF, or a lone LF or CR.
QString WithLineBreaks(const std::string& s)
{
    QString text = Q(s);
    text.replace("\n\r", "\n").replace("\r\n", "\n").replace('\r', '\n');
    return text;
}

// Lays the text out in lines of `width`, broken at word boundaries and, inside a word
// longer than the line, anywhere; returns the height of the lines.
qreal LayOutLines(QTextLayout& layout, qreal width, QTextOption::WrapMode wrap)
{
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Line breaks as the text layout knows them.
QString WithLineSeparators(QString text) { return text.replace('\n', QChar::LineSeparator); }

// Whether a word of the text is wider than a line of `width`.
bool HasWordLongerThan(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(WithLineSeparators(text), font);
    LayOutLines(layout, width, QTextOption::WordWrap);
    for (int i = 0; i < layout.lineCount(); ++i)
        if (layout.lineAt(i).naturalTextWidth() > width) return true;
    return false;
}

// A message box's text broken as desktop message boxes break it: a word longer than the
// line is broken as well, so the whole text stays inside the box.
class BreakingLabel : public QLabel {
    Q_OBJECT
public:
    BreakingLabel(const QString& text, int lineWidth, QWidget* parent)
        : QLabel(text, parent), lineWidth_(lineWidth)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        QTextLayout layout(WithLineSeparators(text()), font());
        return qCeil(LayOutLines(layout, width, QTextOption::WrapAtWordBoundaryOrAnywhere));
    }
    QSize sizeHint() const override { return {lineWidth_, heightForWidth(lineWidth_)}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        QTextLayout layout(WithLineSeparators(text()), font());
        LayOutLines(layout, width(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.draw(&painter, QPointF(0, 0));
    }

private:
    int lineWidth_;
};

// A message box whose outer frame stands centred on the screen.
class CentredBox : public QMessageBox {
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!event->spontaneous()) BreakLongWords();
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            PlaceFrame(*this, [](QSize outer) { return CentredIn(ScreenArea(), outer); });
    }

private:
    // The toolkit's label breaks lines at word boundaries only: a text with a longer word
    // gets a label that breaks it, in the same place of the box's layout.
    void BreakLongWords()
    {
        auto* label = findChild<QLabel*>("qt_msgbox_label");
        auto* grid = qobject_cast<QGridLayout*>(layout());
        const int lineWidth = std::min(ScreenArea().width() / 2, 500);
        if (!label || !grid || label->isHidden() ||
            !HasWordLongerThan(label->text(), label->font(), lineWidth))
            return;
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        auto* breaking = new BreakingLabel(label->text(), lineWidth, this);
        breaking->setFont(label->font());
        breaking->setContentsMargins(label->contentsMargins());
        label->hide();
        grid->addWidget(breaking, row, column, rowSpan, columnSpan, label->alignment());
        // The box is already visible here, so a new child must be shown for the layout to count it.
        breaking->show();
    }
};
}  // namespace

void ShowInformation(const std::string& caption, const std::string& text)
{
    CentredBox box(QMessageBox::Information, Q(caption), WithLineBreaks(text));
    box.setObjectName("InformationBox");
    box.setTextFormat(Qt::PlainText);
    box.addButton("OK", QMessageBox::AcceptRole);
    box.exec();
}

namespace {
// Qt reports the title bar's close box as the escape button; the question tells
// the two apart.
class QuestionBox : public CentredBox {
    Q_OBJECT
public:
    using CentredBox::CentredBox;
    bool closedByTitleBar = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        closedByTitleBar = true;
        CentredBox::closeEvent(event);
    }
};
}  // namespace

Answer AskYesNo(const std::string& caption, const std::string& text, QuestionIcon icon)
{
    QuestionBox box(icon == QuestionIcon::Question ? QMessageBox::Question : QMessageBox::Warning,
                    Q(caption), Q(text));
    box.setObjectName("QuestionBox");
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton("はい(&Y)", QMessageBox::YesRole);
    QPushButton* no = box.addButton("いいえ(&N)", QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    if (box.closedByTitleBar) return Answer::Closed;
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Closed;
}

void ShowException(const std::exception& error)
{
    CentredBox box(QMessageBox::Critical, ApplicationTitle,
                   QString::fromStdString(DisplayMessage(error.what())));
    box.setObjectName("ExceptionBox");
    // Messages quote what the user typed: never let that read as markup.
    box.setTextFormat(Qt::PlainText);
    box.addButton("OK", QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace sorinda

#include "dialogs.moc"
