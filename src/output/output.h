#pragma once

class QImage;
class QPrinter;

namespace sorinda {

// Puts the picture on the clipboard and tells the user so.
// Throws EClipboardException when the clipboard does not take it.
void CopyPictureToClipboard(const QImage& picture);

// Prints the picture on one page of the default printer after the user agrees.
// Throws EPrinter when there is no default printer, before asking anything.
void PrintPicture(const QImage& picture);

// The same on the given printer: page width first, then the question, then the page.
void PrintPicture(const QImage& picture, QPrinter& printer);

}  // namespace sorinda
