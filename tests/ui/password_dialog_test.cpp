/*
 * Checks the password dialog in two stages: its title, size, control positions and default button
 * before Activate, then its place on the screen, the initial focus and the tab order after it.
 */
#include "settings/password_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialog_testing.h"

namespace sorinda {
namespace {

using namespace test;

TEST(PasswordDialogTest, ControlsStandWhereTheDesignPutsThem)
{
    TPasswordDlg pass;
    ExpectDialogFrame(pass, "パスワードダイアログ", QSize(233, 93));
    ExpectControls(
        pass,
        {
            {"Label1", "PasswordDlg", "QLabel", {8, 9, 0, 0}, "管理者パスワードを入力して下さい。"},
            {"Password", "PasswordDlg", "QLineEdit", {8, 27, 217, 20}, ""},
            {"OKBtn", "PasswordDlg", "QPushButton", {70, 59, 75, 25}, "OK"},
            {"CancelBtn", "PasswordDlg", "QPushButton", {150, 59, 75, 25}, "キャンセル"},
        });
    EXPECT_TRUE(pass.OKBtn->isDefault());
    EXPECT_FALSE(pass.CancelBtn->isDefault());
    Activate(pass);
    // Centred as far as the window frame, which the platform adds, allows.
    const QPoint offCentre =
        pass.geometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    // The space the platform's frame takes around the client area, used as the tolerance below;
    // with no frame it is 0 by 0, and the two centres must coincide exactly.
    const QSize frame = pass.frameGeometry().size() - pass.size();
    EXPECT_LE(std::abs(offCentre.x()), frame.width()) << offCentre.x();
    EXPECT_LE(std::abs(offCentre.y()), frame.height()) << offCentre.y();
    // Needs the Activate above: focusWidget() is null while no widget of the application has the
    // focus.
    EXPECT_EQ(QApplication::focusWidget(), pass.Password);
    EXPECT_EQ(TabCycle(pass.Password),
              (std::vector<std::string>{"Password", "OKBtn", "CancelBtn"}));
}

}  // namespace
}  // namespace sorinda
