#pragma once

#include <QMainWindow>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/image.h"
#include "app/key_point_marker.h"
#include "core/entry/function_rows.h"
#include "core/view/geometry.h"
#include "core/view/pointer.h"
#include "toolkit/announcer.h"
#include "toolkit/exit_tracker.h"
#include "toolkit/first_show_placement.h"
#include "toolkit/handler_guard.h"
#include "toolkit/panel.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/status_bar.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace sorinda {

// Program-wide view state, shared by the main window's handlers.
extern int ZoomIndex;
extern TDragState DragState;

class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window from its design and runs FormCreate, reading the settings at iniPath.
    explicit TMainFrm(const std::string& iniPath);

    // Repaints the picture; a screen reader that has it in focus hears the new description.
    void Redraw();
    ViewGeometry Geometry() const;
    // The row's button that chooses the degree.
    QToolButton* SpeedButtonFor(int row, Degree degree) const;

    // Controls, named as in the window's design.
    TStatusBar* StatusBar1;
    TPanel* RightPanel;
    TPanel* LeftPanel;
    TPanel* MainPanel;
    TScrollBar* ScrollBar1;
    TScrollBar* ScrollBar2;
    TPanel* GraphPanel;
    TImage* Image1;
    std::array<TPanel*, RowCount> Graph{};
    std::array<QCheckBox*, RowCount> CheckBox{};
    std::array<QLineEdit*, RowCount> A{};
    std::array<QLineEdit*, RowCount> B{};
    std::array<QLabel*, RowCount> L{};
    std::array<QLabel*, RowCount> P{};
    std::array<QToolButton*, DegreesPerRow * RowCount> SpeedButton{};
    QPushButton* Button1;
    QPushButton* Button2;
    QAction* File1;
    QAction* O1;
    QAction* C1;
    QAction* Edit1;
    QAction* BIG;
    QAction* Small;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What a repaint tells a screen reader: the picture's whole new description when
    // it has the focus (the rows, the window or the settings changed); after a pan
    // or a zoom only the part of the plane now shown, wherever the focus is in the
    // window; nothing at a step of a drag, whose end says the part shown once.
    enum class Telling { Description, ShownArea, Nothing };
    void Redraw(Telling telling);
    void AnnounceShownArea();
    // The repaint that a move of a scrollbar asks for.
    void RedrawAfterPan();

    void BuildControls();
    void BuildRow(int row);
    void BuildMenu();
    void WireHandlers();
    void LayoutClient();
    QLineEdit* BoxAt(BoxRef ref) const;
    std::optional<BoxRef> BoxOf(const QObject* object) const;
    QWidget* PartOf(int row, RowPart part) const;
    Degree DegreeOf(int row) const;
    void Apply(const std::vector<RowChange>& changes);
    // Works the row's buttons or check box for a key of its boxes, as a click does.
    void RowKey(int row, RowKeyCommand command);

    // Handlers.
    void FormCreate();
    void FormResize();
    void File1Click();
    void O1Click();
    void C1Click();
    void Edit1Click();
    void BIGClick();
    void SmallClick();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void Image1MouseDown(int x, int y);
    void Image1MouseMove(int x, int y);
    void Image1MouseUp(int x, int y);
    void CheckBox1Click();
    void A1Exit();
    void InputAssistShow(QLineEdit* sender);
    void A1KeyDown(int row, int& key);
    void B1KeyDown(int row, int& key);
    void FollowEnterChain(BoxRef from, int key);
    void SpeedButton1Click(int button);
    void Button2Click();

    std::string iniPath_;
    HandlerGuard guard_;
    ExitTracker exitTracker_;
    FirstShowPlacement placement_;
    // Tells a screen reader what a key of a row's boxes did.
    TAnnouncer* announcer_ = nullptr;
    // The key point marked over the picture, from the last repaint's scene.
    TKeyPointMarker* keyPoints_ = nullptr;
    QLineEdit* pressedBox_ = nullptr;
    // The degree button between its press and its release.
    QToolButton* clickedDegree_ = nullptr;
};

}  // namespace sorinda
