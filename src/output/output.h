#pragma once

#include <memory>

class QImage;
class QPrinter;

namespace sorinda {

class TPrintingDlg;

// Puts the picture on the clipboard and tells the user so.
// Throws EClipboardException when the clipboard does not take it.
void CopyPictureToClipboard(const QImage& picture);

// Prints the picture, as it is now, on one page of the default printer, at its
// queue's default resolution, after the user agrees. Every conversation with the
// print spooler runs on a thread of its own while `box` waits for it: finding the
// printer within 10 seconds, handing the page over within 60 (or both within the
// seconds that SORINDA_TEST_PRINT_DEADLINE gives, for tests). The user may stop a
// wait: then nothing is printed and nothing said.
// Throws EPrinter, before asking anything, when the spooler cannot be reached, does
// not answer in time, asks for a login or answers with an error, and when it has no
// default printer.
void PrintPicture(const QImage& picture, TPrintingDlg& box);

// The same on the given printer at its resolution: the page inside the printer's own
// margins and its width first, then the question, then the page.
// Throws EPrinter when the document cannot be begun or finished, a job the spooler
// does not accept or does not answer for in time included.
void PrintPicture(const QImage& picture, std::shared_ptr<QPrinter> printer, TPrintingDlg& box);

// Whether a conversation with the spooler that nobody waits for any more still runs.
bool SpoolerStillBusy();

}  // namespace sorinda
