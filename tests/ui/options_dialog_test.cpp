/*
 * Checks the options dialog as the user sees it, without running the command behind it. One test
 * compares position, class, text, colour, focus and tab order with the design; the other two
 * measure fonts and pixels to see that the notice stays in its frame and the group caption sits on
 * the frame line. Each test builds its own TOptFrm, and Activate comes before the checks of focus,
 * window position and rendered pixels.
 */
#include "settings/options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "core/base/color.h"
#include "core/base/cp932.h"
#include "dialog_testing.h"
#include "settings/color_box.h"
#include "settings/spin_edit.h"
#include "toolkit/group_box.h"

namespace sorinda {
namespace {

using namespace test;

TEST(OptionsDialogTest, ControlsStandWhereTheDesignPutsThem)
{
    TOptFrm opt;
    ExpectDialogFrame(opt, "オプション設定", QSize(469, 232));
    // Places are relative to the parent named in the second column: ColorBox1 at (80, 16) in
    // GroupBox1, which itself stands at (16, 16), is at (96, 32) in the dialog. The version text
    // is joined at compile time, so SORINDA_VERSION must be a string literal.
    ExpectControls(
        opt,
        {
            {"Button1", "OptFrm", "QPushButton", {32, 192, 121, 33}, "設定する"},
            {"Button2", "OptFrm", "QPushButton", {160, 192, 105, 33}, "キャンセル"},
            {"GroupBox1", "OptFrm", "QGroupBox", {16, 16, 257, 169}, "色/太さの設定"},
            {"Label4", "GroupBox1", "QLabel", {16, 24, 0, 0}, "グラフ背景"},
            {"ColorBox1", "GroupBox1", "QComboBox", {80, 16, 105, 22}, ""},
            {"Label5", "GroupBox1", "QLabel", {16, 48, 0, 0}, "方眼の線１"},
            {"ColorBox2", "GroupBox1", "QComboBox", {80, 40, 105, 22}, ""},
            {"CSpinEdit1", "GroupBox1", "QSpinBox", {192, 40, 33, 21}, ""},
            {"Label10", "GroupBox1", "QLabel", {228, 45, 0, 0}, "dot"},
            {"Label6", "GroupBox1", "QLabel", {16, 72, 0, 0}, "方眼の線２"},
            {"ColorBox3", "GroupBox1", "QComboBox", {80, 64, 105, 22}, ""},
            {"CSpinEdit2", "GroupBox1", "QSpinBox", {192, 64, 33, 21}, ""},
            {"Label11", "GroupBox1", "QLabel", {228, 69, 0, 0}, "dot"},
            {"Label7", "GroupBox1", "QLabel", {16, 96, 0, 0}, "座　標　軸"},
            {"ColorBox4", "GroupBox1", "QComboBox", {80, 88, 105, 22}, ""},
            {"CSpinEdit3", "GroupBox1", "QSpinBox", {192, 88, 33, 21}, ""},
            {"Label12", "GroupBox1", "QLabel", {228, 93, 0, 0}, "dot"},
            {"Label8", "GroupBox1", "QLabel", {16, 120, 0, 0}, "目盛り数字"},
            {"ColorBox5", "GroupBox1", "QComboBox", {80, 112, 105, 22}, ""},
            {"Label14", "GroupBox1", "QLabel", {16, 144, 0, 0}, "グラフを描く線の太さ"},
            {"CSpinEdit4", "GroupBox1", "QSpinBox", {192, 135, 33, 21}, ""},
            {"Label13", "GroupBox1", "QLabel", {228, 141, 0, 0}, "dot"},
            {"CheckBox1", "OptFrm", "QCheckBox", {288, 16, 169, 25}, "起動時にウインドウを最大化"},
            {"CheckAssist", "OptFrm", "QCheckBox", {288, 40, 161, 17}, "入力アシストを使う"},
            {"Kanri", "OptFrm", "QFrame", {280, 72, 180, 57}, ""},
            {"CheckKanri", "Kanri", "QCheckBox", {8, 8, 169, 17}, "管理者パスワードを使用する"},
            {"Label9", "Kanri", "QLabel", {8, 32, 0, 0}, "パスワード"},
            {"KanriPass", "Kanri", "QLineEdit", {64, 28, 105, 20}, ""},
            {"Bevel2", "OptFrm", "QFrame", {280, 136, 177, 3}, ""},
            {"CheckBox2", "OptFrm", "QCheckBox", {288, 144, 161, 25}, "すべてデフォルトに戻す"},
            {"Bevel1", "OptFrm", "QFrame", {280, 184, 182, 41}, ""},
            {"Label1", "OptFrm", "QLabel", {288, 192, 0, 0}, "Sorinda"},
            {"Label2", "OptFrm", "QLabel", {288, 208, 0, 0}, "Ver." SORINDA_VERSION},
            {"Label3", "OptFrm", "QLabel", {328, 208, 0, 0}, "　(C) Sorinda 開発者"},
        });
    // The table above goes by object name; this one ties the C++ members to those names, so two
    // members that were swapped are noticed.
    const std::pair<QWidget*, const char*> members[] = {
        {opt.Button1, "Button1"},       {opt.Button2, "Button2"},
        {opt.GroupBox1, "GroupBox1"},   {opt.Label1, "Label1"},
        {opt.Label2, "Label2"},         {opt.Label3, "Label3"},
        {opt.Label4, "Label4"},         {opt.Label5, "Label5"},
        {opt.Label6, "Label6"},         {opt.Label7, "Label7"},
        {opt.ColorBox1, "ColorBox1"},   {opt.ColorBox2, "ColorBox2"},
        {opt.ColorBox3, "ColorBox3"},   {opt.ColorBox4, "ColorBox4"},
        {opt.Label8, "Label8"},         {opt.ColorBox5, "ColorBox5"},
        {opt.CheckBox1, "CheckBox1"},   {opt.CheckBox2, "CheckBox2"},
        {opt.Bevel1, "Bevel1"},         {opt.Bevel2, "Bevel2"},
        {opt.Kanri, "Kanri"},           {opt.KanriPass, "KanriPass"},
        {opt.CheckKanri, "CheckKanri"}, {opt.Label9, "Label9"},
        {opt.CSpinEdit1, "CSpinEdit1"}, {opt.Label10, "Label10"},
        {opt.CSpinEdit2, "CSpinEdit2"}, {opt.Label11, "Label11"},
        {opt.CSpinEdit3, "CSpinEdit3"}, {opt.Label12, "Label12"},
        {opt.CSpinEdit4, "CSpinEdit4"}, {opt.Label13, "Label13"},
        {opt.Label14, "Label14"},       {opt.CheckAssist, "CheckAssist"},
    };
    for (const auto& [member, name] : members) EXPECT_EQ(member->objectName(), name);

    const std::pair<QWidget*, QColor> fontColors[] = {
        {opt.GroupBox1, QColor(0, 0, 0)},  {opt.Label4, QColor(0, 0, 0)},
        {opt.Label9, QColor(255, 0, 255)}, {opt.CheckBox2, QColor(255, 0, 0)},
        {opt.Label1, QColor(128, 0, 0)},   {opt.Label2, QColor(128, 0, 0)},
        {opt.Label3, QColor(0, 128, 128)},
    };
    for (const auto& [widget, color] : fontColors)
        EXPECT_EQ(widget->palette().color(QPalette::WindowText), color)
            << widget->objectName().toStdString();
    // rgb() carries alpha in its top byte; the mask leaves the 24 colour bits to compare.
    EXPECT_EQ(opt.KanriPass->palette().color(QPalette::Base).rgb() & 0xFFFFFFu,
              ResolveColor(static_cast<TColor>(0x80000013)));
    EXPECT_EQ(opt.Kanri->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(opt.Bevel2->frameShape(), QFrame::HLine);
    EXPECT_TRUE(opt.Button1->isDefault());
    EXPECT_FALSE(opt.Button2->isDefault());

    // focusWidget is null while no window of the program is active, so the dialog is activated
    // first.
    Activate(opt);
    EXPECT_EQ(opt.frameGeometry().topLeft(), QPoint(465, 293));
    EXPECT_EQ(QApplication::focusWidget(), opt.Button1);
    // Tab visits the two buttons first and then goes largely by kind of control, not by place:
    // ColorBox5 comes before CSpinEdit1, although that stands higher.
    const std::vector<std::string> tabs = {"Button1",    "Button2",    "ColorBox1",  "ColorBox2",
                                           "ColorBox3",  "ColorBox4",  "ColorBox5",  "CSpinEdit1",
                                           "CSpinEdit2", "CSpinEdit3", "CSpinEdit4", "CheckBox1",
                                           "CheckBox2",  "KanriPass",  "CheckKanri", "CheckAssist"};
    EXPECT_EQ(TabCycle(opt.Button1), tabs);
}

TEST(OptionsDialogTest, TheNoticeFitsItsFrameInTheDialogsCodePage)
{
    TOptFrm opt;
    // The area inside the frame, which is what the labels may fill. With a frame width of 1,
    // Bevel1 at (280, 184) and 182 by 41 leaves (281, 185) and 180 by 39. Labels and frame share
    // one parent, so their geometries compare directly.
    const QRect inside =
        opt.Bevel1->geometry().marginsRemoved(QMargins(1, 1, 1, 1) * opt.Bevel1->frameWidth());
    for (QLabel* label : {opt.Label1, opt.Label2, opt.Label3}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(inside.contains(label->geometry())) << label->geometry().right();
        EXPECT_TRUE(EncodeCp932(label->text().toStdString()).has_value());
    }
    // The notice's first character is blank: its text starts past the version's.
    const QFontMetrics metrics(opt.Label3->font());
    // Label3's own rectangle may overlap Label2, since both stand at y 208 and a longer version
    // text reaches further right. What counts is the first visible character, one blank's width
    // after x 328. right() is the last column inside Label2, so greater is enough.
    EXPECT_GT(opt.Label3->x() + metrics.horizontalAdvance(opt.Label3->text().left(1)),
              opt.Label2->geometry().right());
}

// The frame's top line runs through the middle of the caption, above every control
// inside, so no line runs along the first colour list.
TEST(OptionsDialogTest, GroupCaptionStandsOnTheFrameLine)
{
    TOptFrm opt;
    Activate(opt);
    QWidget* group = opt.GroupBox1;
    const QImage image = group->grab().toImage();
    const QRgb background = group->palette().color(group->backgroundRole()).rgb();
    int firstControl = group->height();
    // Grandchildren are left out because their y counts from their own parent: the edit line
    // inside a spin box would give a value near 0.
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        firstControl = std::min(firstControl, child->y());

    // Right of the colour lists and above the width fields only the frame is drawn.
    const int x = opt.ColorBox1->geometry().right() + 8;
    // Runs down column x to the first pixel that is not background. ColorBox1 ends at column 184,
    // so x is 184 + 8 = 192. Reaching firstControl means that no frame line was found.
    int line = 0;
    while (line < firstControl && image.pixel(x, line) == background) ++line;
    ASSERT_LT(line, firstControl);

    // The caption's ink, in columns that its text covers wherever it starts.
    const int advance = QFontMetrics(group->font()).horizontalAdvance(opt.GroupBox1->title());
    // These starting values stand for no ink at all. If the scan finds none, captionTop stays at
    // firstControl, which is below the line, and captionBottom at -1, so both checks at the end
    // fail.
    int captionTop = firstControl;
    int captionBottom = -1;
    for (int y = 0; y < firstControl; ++y) {
        // The frame's own row is skipped, as its pixels would pass for ink of the caption.
        if (y == line) continue;
        for (int column = 12; column < advance / 2; ++column) {
            if (image.pixel(column, y) != background) {
                captionTop = std::min(captionTop, y);
                captionBottom = std::max(captionBottom, y);
            }
        }
    }
    EXPECT_LT(captionTop, line);
    EXPECT_GT(captionBottom, line);
}

}  // namespace
}  // namespace sorinda
