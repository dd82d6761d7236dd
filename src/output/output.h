#pragma once

class QImage;
class QPrinter;
class QString;

namespace sorinda {

// Puts the picture on the clipboard and tells the user so.
// Throws EClipboardException when the clipboard does not take it.
void CopyPictureToClipboard(const QImage& picture);

// The resolution, in dots per inch, that the CUPS queue prints at by default, as the
// spooler reports it (for a queue with a PPD, its DefaultResolution); 1200 when the
// spooler cannot tell.
int QueueResolution(const QString& queue);

// Prints the picture on one page of the default printer, at its queue's default
// resolution, after the user agrees.
// Throws EPrinter when there is no default printer, before asking anything, and
// when the spooler stops answering, at any step: no wait for it lasts more than
// two seconds.
void PrintPicture(const QImage& picture);

// The same on the given printer at its resolution: the page inside the printer's own
// margins and its width first, then the question, then the page.
// Throws EPrinter when the document cannot be begun or finished, a job the spooler
// does not accept or does not answer for included.
void PrintPicture(const QImage& picture, QPrinter& printer);

}  // namespace sorinda
