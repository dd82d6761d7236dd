/*
 * Types into the password boxes of the options and password dialogs to check that each character
 * shows as a star and that text CP932 cannot hold is kept out.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyle>
#include <QTest>

#include "dialog_testing.h"
#include "settings/options_dialog.h"
#include "settings/password_dialog.h"

namespace sorinda {
namespace {

using namespace test;

TEST(PasswordEditTest, ShowStarsAndRefuseCharactersOutsideCp932)
{
    TOptFrm opt;
    TPasswordDlg pass;
    for (QLineEdit* box :
         {static_cast<QLineEdit*>(opt.KanriPass), static_cast<QLineEdit*>(pass.Password)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box),
                  '*');
        QTest::keyClicks(box, "aB3");
        EXPECT_EQ(box->displayText(), "***");
        // Only ① of these three is in CP932, so the text grows from three characters to four.
        TypeAsInputMethod(box, "한😀①");
        EXPECT_EQ(box->text(), "aB3①");
        EXPECT_EQ(box->displayText(), "****");
        box->clear();
        // insert() is refused as a whole: x is lost too, though CP932 holds it.
        box->insert("x😀");
        EXPECT_EQ(box->text(), "");
    }
}

}  // namespace
}  // namespace sorinda
