#include "output/output.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <string>

#include "core/base/errors.h"
#include "core/output/print_rect.h"
#include "toolkit/dialogs.h"

namespace sorinda {

void CopyPictureToClipboard(const QImage& picture)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setImage(picture);
    const QMimeData* data = clipboard->mimeData();
    if (data == nullptr || !data->hasImage())
        throw EClipboardException("クリップボードを開けません");
    ShowInformation("情報", std::string("グラフをクリップボードにコピーしました。") + "\n\r" +
                                "ワープロやお絵かきソフトなどに貼り付けてご利用下さい。");
}

void PrintPicture(const QImage& picture)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw EPrinter("既定のプリンタが設定されていません");
    QPrinter printer(info, QPrinter::HighResolution);
    PrintPicture(picture, printer);
}

void PrintPicture(const QImage& picture, QPrinter& printer)
{
    // The page's printable width, in the same device pixels the painter draws in.
    const PrintRect rect = ComputePrintRect(printer.width(), picture.width(), picture.height());
    if (AskYesNo("警告", "グラフを印刷します。よろしいですか？", QuestionIcon::Warning) !=
        Answer::Yes)
        return;
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer)) throw EPrinter("印刷を開始できません");
    // Thin one-pixel lines blur under JPEG: send the bitmap as it is.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(QRect(rect.left, rect.top, EdgeSpan(rect.left, rect.right),
                            EdgeSpan(rect.top, rect.bottom)),
                      picture);
    painter.end();
}

}  // namespace sorinda
