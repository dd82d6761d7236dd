#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/image.h"
#include "core/view/key_points.h"
#include "toolkit/announcer.h"

namespace sorinda {

// Marks a key point of the picture with a ring over it and names it in a tooltip: the
// one the pointer rests on, or the one the arrow keys, Home and End step to while
// the picture has the focus (and says it through the announcer). The ring lies over
// the surface and is never part of its picture.
class TKeyPointMarker : public QObject {
    Q_OBJECT
public:
    // How near the resting pointer must be to a point, in device pixels.
    static constexpr int PointerReach = 6;
    // How long the pointer rests before the point is named.
    static constexpr int RestMilliseconds = 300;

    TKeyPointMarker(TImage* image, TAnnouncer* announcer);
    // A repaint: the mark goes, and the points of this scene are worked out when
    // first asked for, so that a drag computes none.
    void SetScene(std::shared_ptr<const Scene> scene);
    // The point marked now, as an index into the scene's key points.
    std::optional<std::size_t> Marked() const { return marked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const std::vector<KeyPoint>& Points();
    void Mark(std::size_t index);
    void Unmark();
    void PointerRested();
    bool KeyPressed(int key);

    TImage* image_;
    TAnnouncer* announcer_;
    QWidget* ring_;
    QTimer rest_;
    std::shared_ptr<const Scene> scene_;
    std::optional<std::vector<KeyPoint>> points_;
    std::optional<std::size_t> marked_;
    // Where the keys step from: the point last marked in this scene.
    std::optional<std::size_t> cursor_;
    // The mark is the resting pointer's, which goes when the pointer leaves the surface.
    bool byPointer_ = false;
    QPoint pointer_;
};

}  // namespace sorinda
