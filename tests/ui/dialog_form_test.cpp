/*
 * Closes the options and password dialogs by button, by key and by the window itself, and checks
 * that exec() returns mrOk or mrCancel to match. Each row of the table pairs a dialog with a
 * closing action and the result it must give.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <functional>
#include <vector>

#include "dialog_testing.h"
#include "settings/options_dialog.h"
#include "settings/password_dialog.h"
#include "support/ui/modals.h"
#include "toolkit/dialogs.h"

namespace sorinda {
namespace {

using namespace test;

TEST(DialogFormTest, EveryWayOfClosingGivesOkOrCancel)
{
    // Both dialogs outlive the table, whose actions refer to them, and are run again for each of
    // their rows, so a result left from an earlier run must not show.
    TOptFrm opt;
    TPasswordDlg pass;
    struct Case {
        const char* how;
        QDialog* dialog;
        std::function<void()> close;
        int result;
    };
    const std::vector<Case> cases = {
        {"Button1", &opt, [&] { Click(opt.Button1); }, mrOk},
        {"Button2", &opt, [&] { Click(opt.Button2); }, mrCancel},
        {"Enter on a check box", &opt,
         [&] {
             opt.CheckBox1->setFocus();
             PressOnFocus(Qt::Key_Return);
         },
         mrOk},
        {"Esc on a colour list", &opt,
         [&] {
             opt.ColorBox2->setFocus();
             PressOnFocus(Qt::Key_Escape);
         },
         mrCancel},
        {"closed by the window system", &opt, [&] { opt.close(); }, mrCancel},
        {"OKBtn", &pass, [&] { Click(pass.OKBtn); }, mrOk},
        {"CancelBtn", &pass, [&] { Click(pass.CancelBtn); }, mrCancel},
        {"Enter in the password box", &pass,
         [&] {
             pass.Password->setFocus();
             PressOnFocus(Qt::Key_Enter);
         },
         mrOk},
        {"Esc in the password box", &pass,
         [&] {
             pass.Password->setFocus();
             PressOnFocus(Qt::Key_Escape);
         },
         mrCancel},
        {"closed by the window system", &pass, [&] { pass.close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Modals modals;
        // Queued before exec(), which does not return until the dialog closes; the action
        // therefore runs inside the dialog's own event loop.
        modals.Then([&c](QWidget* w) {
            EXPECT_EQ(w, c.dialog);
            c.close();
        });
        EXPECT_EQ(c.dialog->exec(), c.result);
        EXPECT_TRUE(modals.WaitAnswered());
    }
}

}  // namespace
}  // namespace sorinda
