#pragma once

#include <QLineEdit>
#include <string>

namespace sorinda {

// A password box: every character shows as "*", and only characters that the
// credential can hold (CP932) can be typed. Neither the box nor its checks of
// the typed text leave a copy of it behind once Wipe() has run.
class TPasswordEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPasswordEdit(QWidget* parent);

    // Writes the typed text as UTF-8 into `utf8`, making no other copy; the
    // caller wipes `utf8`.
    void ReadInto(std::string& utf8) const;
    // Overwrites the typed text where the box holds it, in every QString that
    // shares it, and empties the box and its undo history.
    void Wipe();

private:
    // The most characters the box takes.
    static constexpr int MaxLength = 1024;
    void EmptyWithRoom();
};

}  // namespace sorinda
