#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/start.h"
#include "core/settings/settings.h"
#include "entry/input_assist.h"
#include "output/printing_dialog.h"
#include "settings/options_dialog.h"
#include "settings/password_dialog.h"
#include "support/temp_folder.h"
#include "support/ui/modals.h"

namespace sorinda::test {

// A mouse event at a point of the widget in layout pixels, fractions included
// (a scaled screen's whole device pixels), with its point in the window as well.
inline void SendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapTo(target->window(), at), target->mapToGlobal(at),
                      button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void Move(QWidget* target, QPointF at, Qt::MouseButtons held = Qt::NoButton)
{
    SendMouse(target, QEvent::MouseMove, at, Qt::NoButton, held);
}

// A main window on the offscreen platform with its four dialogs and a settings
// file in a folder of its own. A test file derives its suite from it, named
// after the file.
class MainWindowFixture : public ::testing::Test {
protected:
    void StartWith(const std::string& ini)
    {
        iniPath_ = dir_.IniPath();
        if (!ini.empty()) {
            QFile file(QString::fromStdString(iniPath_));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ini.data(), static_cast<qint64>(ini.size()));
        }
        StartAt(iniPath_);
    }

    // Starts the main window with the settings file at `iniPath`, as the program
    // started from that file's folder does.
    void StartAt(const std::string& iniPath)
    {
        Settings = TSettings{};
        ZoomIndex = 0;
        DragState = TDragState{};
        window_ = std::make_unique<TMainFrm>(iniPath);
        MainFrm = window_.get();
        CreateDialogs();
        options_.reset(OptFrm);
        password_.reset(PasswordDlg);
        keypad_.reset(InputAssistDlg);
        printing_.reset(PrintingDlg);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    void SetUp() override {}

    void TearDown() override
    {
        printing_.reset();
        keypad_.reset();
        password_.reset();
        options_.reset();
        window_.reset();
        MainFrm = nullptr;
        OptFrm = nullptr;
        PasswordDlg = nullptr;
        InputAssistDlg = nullptr;
        PrintingDlg = nullptr;
    }

    TMainFrm& W() { return *window_; }
    qint64 PictureKey() const { return window_->Image1->Picture().cacheKey(); }

    TempFolder dir_;
    std::string iniPath_;
    std::unique_ptr<TMainFrm> window_;
    std::unique_ptr<TOptFrm> options_;
    std::unique_ptr<TPasswordDlg> password_;
    std::unique_ptr<TInputAssistDlg> keypad_;
    std::unique_ptr<TPrintingDlg> printing_;
};

}  // namespace sorinda::test
