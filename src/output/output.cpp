#include "output/output.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdint>
#include <string>

#include "toolkit/dialogs.h"
#include "toolkit/errors.h"

namespace sorinda {

namespace {

// The edges are 32-bit values: a result beyond 32 bits wraps as the 32-bit
// multiply and divide would, instead of being undefined.
int Wrap32(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

constexpr int Margin = 200;

}  // namespace

PrintRect ComputePrintRect(int pageWidth, int width, int height)
{
    if (width == 0) throw EZeroDivide();
    const int right = Wrap32(std::int64_t{pageWidth} - Margin);
    const int product = Wrap32(std::int64_t{right} * height);
    return PrintRect{Margin, Margin, right, Wrap32(std::int64_t{product} / width)};
}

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
    painter.drawImage(QRect(rect.left, rect.top, Wrap32(std::int64_t{rect.right} - rect.left),
                            Wrap32(std::int64_t{rect.bottom} - rect.top)),
                      picture);
    painter.end();
}

}  // namespace sorinda
