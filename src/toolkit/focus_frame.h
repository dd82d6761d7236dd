#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace sorinda {

// A plain frame drawn around whatever control of the program has the keyboard
// focus, for as long as it has it, so that the focus is easy to see. The frame
// lies over the control's surroundings and moves nothing in any layout.
class TFocusFrame : public QObject {
    Q_OBJECT
public:
    // How far the frame reaches beyond the control, in layout pixels.
    static constexpr int Margin = 3;

    explicit TFocusFrame(QObject* parent = nullptr);
    ~TFocusFrame() override;
    // The frame now shown, or none.
    QWidget* Frame() const { return frame_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* focused);
    void Place();

    QPointer<QWidget> target_;
    QPointer<QWidget> frame_;
};

}  // namespace sorinda
