#pragma once

// The three windows of the golden pictures in a fixed state: a settings file of
// known colours and widths, five rows with known coefficients (four curves shown,
// one hidden), the pointer over the picture, the keyboard in the first box.

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "support/ui/main_window_fixture.h"

namespace sorinda::test {

class GoldenScenes : public MainWindowFixture {
protected:
    // A change planted in a window just before its picture is grabbed.
    using Change = std::function<void()>;

    void SetUp() override
    {
        StartWith(
            "[Color]\r\nGBack=clBlack\r\nGLine1=0x00A00000\r\nGLine2=clNavy\r\n"
            "GXYLine=clWhite\r\nGMem=clWhite\r\n"
            "[Size]\r\nGLine1=1\r\nGLine2=1\r\nGXYLine=2\r\nPlotLine=2\r\n"
            "[Window]\r\nWinMax=0\r\nInputAssist=1\r\n[Kanri]\r\nisKanriPass=0\r\n");
        const struct {
            Degree degree;
            const char* a;
            const char* b;
            bool shown;
        } rows[] = {{Degree::Two, "1", "", true},
                    {Degree::One, "0.5", "1", true},
                    {Degree::Two, "-0.25", "", true},
                    {Degree::One, "-2", "-3", true},
                    {Degree::Two, "2", "", false}};
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            W().SpeedButtonFor(static_cast<int>(i) + 1, rows[i].degree)->click();
            W().A[i]->setText(rows[i].a);
            if (RulesOf(rows[i].degree).hasB) W().B[i]->setText(rows[i].b);
            W().CheckBox[i]->setChecked(rows[i].shown);
        }
        W().Redraw();
        W().A[0]->setFocus();
        Move(W().Image1, QPointF(100, 100));
    }

    // The scale in percent, as the references are named.
    int Percent() const { return qRound(window_->devicePixelRatioF() * 100); }

    QImage MainWindowPicture(const Change& change = {})
    {
        if (change) change();
        return W().grab().toImage();
    }

    // The options dialog as "オプション(&O)" opens it, filled from the settings file.
    QImage OptionsPicture(const Change& change = {})
    {
        return DialogPicture([this] { W().O1->trigger(); }, change);
    }

    // The keypad as F4 in the first box opens it, with "-1.5" composed on its keys.
    QImage KeypadPicture(const Change& change = {})
    {
        return DialogPicture([this] { QTest::keyClick(W().A[0], Qt::Key_F4); },
                             [this, change] {
                                 for (QPushButton* key : {keypad_->Button4, keypad_->B1,
                                                          keypad_->Button10, keypad_->B5})
                                     key->click();
                                 if (change) change();
                             });
    }

private:
    // Opens a modal dialog with `open`, grabs it once it is up and active, and
    // backs out of it.
    QImage DialogPicture(const std::function<void()>& open, const Change& change)
    {
        QImage picture;
        Modals modals;
        modals.Then([&](QWidget* dialog) {
            if (change) change();
            picture = dialog->grab().toImage();
            ModalWatchdog::Close(dialog);
        });
        open();
        EXPECT_TRUE(modals.WaitAnswered());
        return picture;
    }
};

}  // namespace sorinda::test
