#pragma once

#include <QDialog>
#include <chrono>
#include <functional>
#include <optional>

#include "toolkit/first_show_placement.h"

class QEvent;
class QEventLoop;
class QLabel;
class QObject;
class QPushButton;
class QShowEvent;
class QWidget;

namespace sorinda {

// The box that tells the user a print is under way while the program waits for the
// print spooler, and lets him stop it. Created once, hidden, and reused.
class TPrintingDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPrintingDlg(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* CancelBtn;

    // How long a wait lasts before the box shows: a print that a working spooler
    // answers at once looks as if nothing waited.
    static constexpr std::chrono::milliseconds ShowAfter{500};

    enum class WaitEnd { Finished, TimedOut, Cancelled };

    // Runs the event loop until `finished` says so, the deadline passes or the user
    // stops the wait ("中止", Esc). From the start the other windows take no input,
    // as under any modal box, and what the mouse holds is let go; the box itself
    // shows once the wait has lasted ShowAfter, and hides when it ends.
    WaitEnd Wait(const std::function<bool()>& finished,
                 std::chrono::steady_clock::time_point deadline);

    // Esc and "中止" stop the wait.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool IsOurs(QObject* object) const;

    QEventLoop* loop_ = nullptr;
    std::optional<WaitEnd> end_;
    FirstShowPlacement placement_;
};

}  // namespace sorinda
