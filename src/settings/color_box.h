#pragma once

#include <QComboBox>

#include "core/base/tcolor.h"

namespace sorinda {

// A drop-down list of 21 colours, each shown as a swatch and its name (entries 1 to
// 20 are the first of NamedColors). Entry 0, "カスタム...", holds a colour of the
// user's choice, so any colour value can be selected into the list and read back
// unchanged. Its accessible description is the selected colour.
class TColorBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int EntryCount = 21;
    static constexpr int ItemHeight = 16;

    explicit TColorBox(QWidget* parent);

    // Selects the entry with that colour, or makes it the custom colour and
    // selects entry 0.
    void SetSelected(TColor color);
    TColor Selected() const;
    // The selected entry as a screen reader says it: its name; for the custom entry,
    // also the custom colour's name where it has one.
    QString SpokenColor() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SetCustomColor(TColor color);
    // Lets the user choose the custom colour; entry 0 is selected afterwards.
    void PickCustomColor();
    void EntryChosen(int index);
    void DescribeColor();

    // Stepping through the closed list with keys or the wheel passes entry 0
    // without opening the colour chooser.
    bool stepping_ = false;
};

}  // namespace sorinda
