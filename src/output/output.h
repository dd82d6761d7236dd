#pragma once

class QImage;
class QPrinter;

namespace sorinda {

// Where the picture goes on the printed page, in the printer's device pixels.
// right and bottom are exclusive edges: the picture covers right - left columns.
struct PrintRect {
    int left;
    int top;
    int right;
    int bottom;
};

// Margins of 200 device pixels at left and top; the picture spans to 200 pixels
// short of the right edge and keeps the bottom at right * height / width.
// Throws EZeroDivide when width is 0.
PrintRect ComputePrintRect(int pageWidth, int width, int height);

// Puts the picture on the clipboard and tells the user so.
// Throws EClipboardException when the clipboard does not take it.
void CopyPictureToClipboard(const QImage& picture);

// Prints the picture on one page of the default printer after the user agrees.
// Throws EPrinter when there is no default printer, before asking anything.
void PrintPicture(const QImage& picture);

// The same on the given printer: page width first, then the question, then the page.
void PrintPicture(const QImage& picture, QPrinter& printer);

}  // namespace sorinda
