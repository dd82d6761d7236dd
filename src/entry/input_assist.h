#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include "toolkit/first_show_placement.h"
#include "toolkit/handler_guard.h"
#include "toolkit/number_edit.h"

class QLineEdit;
class QObject;
class QPushButton;
class QShowEvent;
class QWidget;

namespace sorinda {

// The on-screen numeric keypad that composes a coefficient for an entry box.
// Created once, hidden, and reused at every opening.
class TInputAssistDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInputAssistDlg(QWidget* parent = nullptr);

    // A number box, as the coefficient boxes are: the keys go in as typed (1.5, never
    // "１．５"), whatever state the input method is in.
    TNumberEdit* Edit1;
    QPushButton* B7;
    QPushButton* B8;
    QPushButton* B9;
    QPushButton* B4;
    QPushButton* B5;
    QPushButton* B6;
    QPushButton* B1;
    QPushButton* B2;
    QPushButton* B3;
    QPushButton* B0;
    QPushButton* Button10;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    // Any of the twelve keys: appends its caption at the end of the composed text.
    void B7Click(QObject* Sender);
    // Every opening starts from an empty text.
    void FormActivate();
    // "削除": empties the whole text.
    void Button3Click();

    // Shows the keypad modally; at its first opening it is centred over
    // mainWindow, later it opens where it was last closed. Returns mrOk or mrCancel.
    int ShowModalOver(QWidget* mainWindow);

    // Esc, "中止" and the close box all end with mrCancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    HandlerGuard guard_;
    QPointer<QWidget> over_;
    FirstShowPlacement placement_;
};

// Click handler of the main window's entry boxes: with the option on, opens the
// keypad and, on "決定", replaces the clicked box's text with the composed one.
void InputAssistShow(bool inputAssistOn, TInputAssistDlg& dlg, QLineEdit& clickedBox,
                     QWidget* mainWindow);

}  // namespace sorinda
