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

}  // namespace sorinda
