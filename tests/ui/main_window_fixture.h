#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/start.h"
#include "entry/input_assist.h"
#include "settings/options_dialog.h"
#include "settings/password_dialog.h"
#include "settings/settings.h"

namespace sorinda::test {

// Answers modal windows as they open, in order; a modal window nobody expected
// fails the test and is closed, so a test never hangs on one.
class ModalAnswerer {
public:
    using Answer = std::function<void(QWidget*)>;

    ModalAnswerer()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }
    ~ModalAnswerer() { timer_.stop(); }

    void Expect(Answer answer) { answers_.push_back(std::move(answer)); }
    int Seen() const { return seen_; }
    bool AllAnswered() const { return answered_ == answers_.size(); }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_) return;
        last_ = modal;
        ++seen_;
        if (answered_ < answers_.size()) {
            answers_[answered_++](modal);
            return;
        }
        ADD_FAILURE() << "unexpected modal window: " << modal->objectName().toStdString() << " "
                      << modal->windowTitle().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }

    QTimer timer_;
    std::vector<Answer> answers_;
    std::size_t answered_ = 0;
    int seen_ = 0;
    QWidget* last_ = nullptr;
};

// The text and caption of a message box, then closes it with its escape or only button.
struct SeenBox {
    std::string caption;
    std::string text;
    std::string name;
};

inline ModalAnswerer::Answer CloseBox(SeenBox& seen)
{
    return [&seen](QWidget* w) {
        seen.caption = w->windowTitle().toStdString();
        seen.name = w->objectName().toStdString();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            seen.text = box->text().toStdString();
            QTimer::singleShot(0, box, [box] {
                QAbstractButton* button =
                    box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
                button->click();
            });
        } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        }
    };
}

// A main window on the offscreen platform with its three dialogs and a settings
// file in a folder of its own.
class MainWindowTest : public ::testing::Test {
protected:
    void StartWith(const std::string& ini)
    {
        ASSERT_TRUE(dir_.isValid());
        iniPath_ = dir_.filePath("sorinda.INI").toStdString();
        if (!ini.empty()) {
            QFile file(QString::fromStdString(iniPath_));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ini.data(), static_cast<qint64>(ini.size()));
        }
        Settings = TSettings{};
        ZoomIndex = 0;
        DragState = TDragState{};
        window_ = std::make_unique<TMainFrm>(iniPath_);
        MainFrm = window_.get();
        CreateDialogs();
        options_.reset(OptFrm);
        password_.reset(PasswordDlg);
        keypad_.reset(InputAssistDlg);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    void SetUp() override {}

    void TearDown() override
    {
        keypad_.reset();
        password_.reset();
        options_.reset();
        window_.reset();
        MainFrm = nullptr;
        OptFrm = nullptr;
        PasswordDlg = nullptr;
        InputAssistDlg = nullptr;
    }

    TMainFrm& W() { return *window_; }
    qint64 PictureKey() const { return window_->Image1->Picture().cacheKey(); }

    QTemporaryDir dir_;
    std::string iniPath_;
    std::unique_ptr<TMainFrm> window_;
    std::unique_ptr<TOptFrm> options_;
    std::unique_ptr<TPasswordDlg> password_;
    std::unique_ptr<TInputAssistDlg> keypad_;
};

}  // namespace sorinda::test
