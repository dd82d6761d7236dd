#include "toolkit/dialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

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

// A message box whose outer frame stands centred on the screen.
class CentredBox : public QMessageBox {
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            PlaceFrame(*this, [](QSize outer) { return CentredIn(ScreenArea(), outer); });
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
