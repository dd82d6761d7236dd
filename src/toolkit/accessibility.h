#pragma once

#include <QString>
#include <QWidget>

namespace sorinda {

// Says a short text through a screen reader: a notification that shows itself anew
// for every text. It takes no room and paints nothing.
class TAnnouncer : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncer(QWidget* parent);
    void Announce(const QString& text);
};

// A drawing whose accessible description says what it shows; a screen reader that
// has it in focus hears the new description whenever it changes.
class TDescribedWidget : public QWidget {
    Q_OBJECT
public:
    explicit TDescribedWidget(QWidget* parent);
    void SetDescription(const QString& description);

private:
    TAnnouncer* announcer_;
};

}  // namespace sorinda
