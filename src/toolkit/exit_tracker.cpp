#include "toolkit/exit_tracker.h"

#include <QApplication>
#include <QMenuBar>
#include <QWidget>
#include <utility>

namespace sorinda {

ExitTracker::ExitTracker(QWidget& window,
                         std::function<bool(const QWidget*, const QWidget*)> leaves,
                         std::function<void()> onExit)
    : window_(window), leaves_(std::move(leaves)), onExit_(std::move(onExit))
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void ExitTracker::FocusChanged(QWidget* now)
{
    if (!now || now->window() != &window_ || qobject_cast<QMenuBar*>(now)) return;
    const QWidget* left = std::exchange(focused_, now);
    if (quiet_ == 0 && left != now && leaves_(left, now)) onExit_();
}

}  // namespace sorinda
