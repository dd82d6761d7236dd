/*
 * Builds the main window and turns its controls into the graph. Menu commands, scroll bars, drags,
 * check boxes and boxes being left run handlers through guard_, and most of these end in Redraw,
 * which reads the controls into one Scene shared by the renderer, the key point marker and the
 * picture's description. Zoom and drag state live in two globals, ZoomIndex and DragState, while
 * the scroll bars themselves hold the pan position. Changes to a row's boxes and labels come as
 * RowChange lists that Apply carries out. The controls are built before their signals are wired,
 * so starting values cause no repaint.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>
#include <limits>
#include <memory>
#include <tuple>

#include "app/start.h"
#include "core/settings/settings.h"
#include "core/view/description.h"
#include "core/view/renderer.h"
#include "core/view/shown_area.h"
#include "entry/input_assist.h"
#include "output/output.h"
#include "output/printing_dialog.h"
#include "settings/options_questions.h"
#include "toolkit/bitmap_canvas.h"
#include "toolkit/composition_guard.h"
#include "toolkit/dialogs.h"
#include "toolkit/fonts.h"
#include "toolkit/menu_bar.h"
#include "toolkit/number_edit.h"
#include "toolkit/window_frame.h"

namespace sorinda {

// Index from 0 to MaxZoomIndex, read by Geometry. BIGClick and SmallClick stop at the ends, and
// FormCreate sets the starting 2.
int ZoomIndex = 0;
// Filled whole by Image1MouseDown; Image1MouseUp clears just Dragging. RedrawAfterPan reads it to
// stay silent during a drag.
TDragState DragState;

namespace {

// Sized in pixels, not points, because the labels sit in rectangles fixed in pixels.
QFont LabelFont(int pixelSize)
{
    QFont font(LabelFontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int pixelSize, QRect bounds)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(LabelFont(pixelSize));
    // Black whatever the theme's text colour is, since the row panels behind the labels bring
    // their own colours from RowColors.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(bounds);
    return label;
}

QString KeyText(const DegreeRules& rules) { return QString(QChar(rules.key)); }

// Opens the keypad for the focused box, as a click does. Mozc's key maps never use
// F4 and desktops take only Alt+F4.
constexpr Qt::Key KeypadKey = Qt::Key_F4;

// The core reads Qt's key codes as its own numbers.
static_assert(ToolkitKey::Return == Qt::Key_Return && ToolkitKey::Enter == Qt::Key_Enter);
static_assert(Qt::Key_0 == '0' && Qt::Key_9 == '9' && Qt::Key_A == 'A' && Qt::Key_Z == 'Z');

// The locale's decimal point as one ASCII character: ',' stays ','. A separator of several
// characters, or one outside ASCII such as U+066B, cannot be held in a char and gives '.'.
char DecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode())
                                                          : '.';
}

}  // namespace

// The order of the steps matters. The menu comes before the window size, which counts the menu
// bar's height; the controls come before WireHandlers and LayoutClient, which dereference them;
// FormCreate comes last, as its repaint reads the finished rows and picture.
TMainFrm::TMainFrm(const std::string& iniPath)
    : iniPath_(iniPath),
      exitTracker_(
          *this,
          [this](const QWidget* from, const QWidget* to) {
              // BoxOf gives no value for a null widget or for one that is not a coefficient box,
              // so LeavesBox can tell a move to a button, or out of the window, from one between
              // boxes.
              return LeavesBox(BoxOf(from), BoxOf(to));
          },
          [this] { guard_.Run([this] { A1Exit(); }); }),
      placement_([this](QSize outer) {
          const QRect area = WorkArea();
          if (OpensMaximised(devicePixelRatioF(), ToLayout(outer), ToLayout(area)))
              setWindowState(windowState() | Qt::WindowMaximized);
          // The centred position is returned even when the window has just been set to maximise.
          return CentredIn(area, outer);
      })
{
    setObjectName("MainFrm");
    setWindowTitle(ApplicationTitle);
    setFont(UiFont());
    BuildMenu();
    BuildControls();
    WireHandlers();
    const LayoutSize size = MainWindowSize(menuBar()->sizeHint().height());
    resize(size.width, size.height);
    // Qt holds back the resize event of a hidden widget until it is about to be shown, so the
    // first layout is made directly.
    LayoutClient();
    guard_.RunOutsideEvents([this] { FormCreate(); });
}

void TMainFrm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    placement_.Shown(*this, *event);
}

void TMainFrm::BuildMenu()
{
    setMenuBar(new TMenuBar(this));
    auto add = [this](const char* name, const char* caption) {
        QAction* action = menuBar()->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        return action;
    };
    File1 = add("File1", "終了(&X)");
    O1 = add("O1", "オプション(&O)");
    C1 = add("C1", "クリップボードにコピー(&C)");
    Edit1 = add("Edit1", "印刷(&P)");
    // The letter after & is the Alt mnemonic. Image1's accessible name tells the user about Alt+B
    // and Alt+S, so a change here must be made there too.
    BIG = add("BIG", "拡大(&B)");
    Small = add("Small", "縮小(&S)");
}

// Creates the widgets without placing the panels, bars and picture; LayoutClient does that from
// the client area's size. Qt parents own everything made here, so the member pointers are plain
// references.
void TMainFrm::BuildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName("Client");
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    StatusBar1 = new TStatusBar(client, {500, 50});
    StatusBar1->setObjectName("StatusBar1");
    RightPanel = new TPanel(client, clBtnFace);
    RightPanel->setObjectName("RightPanel");
    LeftPanel = new TPanel(client, clBtnFace);
    LeftPanel->setObjectName("LeftPanel");
    MainPanel = new TPanel(client, clBtnFace);
    MainPanel->setObjectName("MainPanel");

    ScrollBar1 = new TScrollBar(Qt::Horizontal, MainPanel);
    ScrollBar1->setObjectName("ScrollBar1");
    ScrollBar2 = new TScrollBar(Qt::Vertical, MainPanel);
    ScrollBar2->setObjectName("ScrollBar2");
    // Both bars start in the middle of 0 to 100. A page step equals a single step, so a click in
    // the trough moves by 1. They take no focus; the keyboard reaches them through the Alt+arrow
    // shortcuts in WireHandlers.
    for (TScrollBar* bar : {ScrollBar1, ScrollBar2}) {
        bar->setRange(0, 100);
        bar->setValue(50);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setFocusPolicy(Qt::NoFocus);
    }

    ScrollBar1->setAccessibleName("グラフの左右の位置");
    ScrollBar1->setAccessibleDescription("Alt+← と Alt+→ でも動きます");
    ScrollBar2->setAccessibleName("グラフの上下の位置");
    ScrollBar2->setAccessibleDescription("Alt+↑ と Alt+↓ でも動きます");

    GraphPanel = new TPanel(MainPanel, 0x00000000, Bevel::Lowered, GraphBevel);
    GraphPanel->setObjectName("GraphPanel");
    Image1 = new TImage(GraphPanel);
    Image1->setObjectName("Image1");
    // Its description, set at every repaint, says what the picture shows.
    Image1->setAccessibleName(
        "グラフ (矢印キー、Home、End で特別な点、Alt+矢印キーで移動、Alt+B で拡大、Alt+S で縮小)");
    // The announcer is made first because the marker keeps the pointer it is given here.
    announcer_ = new TAnnouncer(client);
    keyPoints_ = new TKeyPointMarker(Image1, announcer_);
    StatusBar1->setAccessibleName("マウスカーソルの位置");
    StatusBar1->setAccessibleDescription("マウスカーソルの下のグラフの座標");

    for (int row = 1; row <= RowCount; ++row) BuildRow(row);

    Button1 = new QPushButton("再描画", RightPanel);
    Button1->setObjectName("Button1");
    Button1->setGeometry(16, 489, 89, 25);
    Button1->setAccessibleDescription("入力欄を離れてグラフを描き直します");
    Button1->setAutoDefault(true);  // Enter clicks the focused button, as Space does
    Button2 = new QPushButton("値クリア", RightPanel);
    Button2->setObjectName("Button2");
    Button2->setGeometry(104, 489, 89, 25);
    Button2->setAccessibleDescription("すべての関数の係数を消します");
    Button2->setAutoDefault(true);

    // Tab goes through A1, B1, A2, B2 and so on, then the two buttons, then the picture. Qt passes
    // over hidden boxes, so the chain need not change when a row's degree does.
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < RowCount; ++i) {
        for (QWidget* box : {static_cast<QWidget*>(A[i]), static_cast<QWidget*>(B[i])}) {
            if (previous) setTabOrder(previous, box);
            previous = box;
        }
    }
    setTabOrder(previous, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Image1);
}

// row counts from 1, as the object names do, while the member arrays count from 0. The degree
// buttons belong to RightPanel and not to the row's own panel, so their bounds are in RightPanel's
// coordinates.
void TMainFrm::BuildRow(int row)
{
    const int i = row - 1;
    auto* panel =
        new TPanel(RightPanel, RowColors[static_cast<std::size_t>(i)].color, Bevel::Lowered);
    panel->setObjectName(QString("Graph%1").arg(row));
    panel->setGeometry(ToQRect(RowPanelBounds(row)));
    panel->setAccessibleName(QString::fromStdString(FunctionRowName(row)));
    Graph[i] = panel;

    auto* check = new QCheckBox(panel);
    check->setObjectName(QString("CheckBox%1").arg(row));
    check->setGeometry(6, 12, 19, 17);
    check->setChecked(true);
    // Tab skips the check box; from the keyboard it is switched by a row command typed in one of
    // the row's boxes, through RowKey.
    check->setFocusPolicy(Qt::ClickFocus);
    check->setAccessibleName(QString::fromStdString(CurveCheckName(row)));
    check->setAccessibleDescription(QString::fromStdString(CurveCheckHelp()));
    CheckBox[i] = check;

    // The arrays are kept in variables because constData points into them; for row 2 the names are
    // Label4 and Label5.
    const QByteArray yName = QString("Label%1").arg(3 * row - 2).toUtf8();
    const QByteArray xName = QString("Label%1").arg(3 * row - 1).toUtf8();
    MakeLabel(panel, yName.constData(), "y=", 19, {30, 12, 22, 23});

    // A coefficient's box, named after it.
    const auto makeBox = [&](Box which, QRect bounds) {
        auto* box = new TNumberEdit(panel);
        box->setObjectName(QString(CoefficientName(which)).toUpper() + QString::number(row));
        box->setGeometry(bounds);
        box->setAccessibleName(QString::fromStdString(BoxName({row, which})));
        box->setAccessibleDescription(QString::fromStdString(BoxHelp(which)));
        // Lifts QLineEdit's default limit of 32767 characters, past which it would cut the text.
        box->setMaxLength(std::numeric_limits<int>::max());
        return box;
    };
    A[i] = makeBox(Box::A, {58, 11, 50, 20});

    MakeLabel(panel, xName.constData(), "x", 19, {110, 12, 11, 23});
    // The temporary byte array lives until the end of this statement, long enough for MakeLabel to
    // copy the name.
    L[i] = MakeLabel(panel, QString("L%1").arg(row).toUtf8().constData(),
                     RulesOf(StartDegree).superscript, 12, {123, 12, 7, 15});
    P[i] =
        MakeLabel(panel, QString("P%1").arg(row).toUtf8().constData(), "+", 19, {126, 12, 11, 23});

    B[i] = makeBox(Box::B, {144, 11, 40, 20});

    // Settles the parts for the starting degree; later switches show and hide them through Apply.
    // Needs L, P and B of this row to be set already, as PartOf reads them.
    for (RowPart part : {RowPart::SuperscriptLabel, RowPart::PlusLabel, RowPart::BoxB})
        if (!DegreeShows(StartDegree, part)) PartOf(row, part)->hide();

    // Exclusive, so that at most one degree of the row is down; DegreeOf relies on that.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    // rules must stay a reference: the toggled lambda below keeps it for as long as the button
    // lives, and a copy would be gone after this pass of the loop.
    for (const DegreeRules& rules : DegreeTable) {
        const int number = DegreeButton(row, rules.degree);
        auto* button = new QToolButton(RightPanel);
        button->setObjectName(QString("SpeedButton%1").arg(number));
        button->setText(KeyText(rules));
        button->setGeometry(
            ToQRect(DegreeButtonBounds(row, ButtonIndex(rules.degree), DegreesPerRow)));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(QString::fromStdString(DegreeButtonName(row, rules.degree)));
        button->setAccessibleDescription(QString::fromStdString(DegreeButtonHelp(rules.degree)));
        group->addButton(button);
        // The label after "x" shows the power of the degree chosen, whichever way it is.
        connect(button, &QToolButton::toggled, L[i], [label = L[i], &rules](bool chosen) {
            if (chosen) label->setText(rules.superscript);
        });
        // Button numbers run from 1 through the rows together, so the array index is one less.
        SpeedButton[static_cast<std::size_t>(number - 1)] = button;
    }
    // Emits toggled, which at this point reaches the label's lambda but not the degree switch,
    // wired later in WireHandlers.
    SpeedButtonFor(row, StartDegree)->setChecked(true);
}

// Connects signals to handlers, each wrapped in guard_.Run. Must run after BuildControls, both
// because it uses the widgets and because the starting check marks and scroll positions would
// otherwise run the handlers during construction.
void TMainFrm::WireHandlers()
{
    connect(File1, &QAction::triggered, this, [this] { guard_.Run([this] { File1Click(); }); });
    connect(O1, &QAction::triggered, this, [this] { guard_.Run([this] { O1Click(); }); });
    connect(C1, &QAction::triggered, this, [this] { guard_.Run([this] { C1Click(); }); });
    connect(Edit1, &QAction::triggered, this, [this] { guard_.Run([this] { Edit1Click(); }); });
    connect(BIG, &QAction::triggered, this, [this] { guard_.Run([this] { BIGClick(); }); });
    connect(Small, &QAction::triggered, this, [this] { guard_.Run([this] { SmallClick(); }); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            [this] { guard_.Run([this] { ScrollBar1Change(); }); });
    connect(ScrollBar2, &QScrollBar::valueChanged, this,
            [this] { guard_.Run([this] { ScrollBar2Change(); }); });
    connect(Image1, &TImage::MouseDown, this,
            [this](int x, int y) { guard_.Run([=, this] { Image1MouseDown(x, y); }); });
    connect(Image1, &TImage::MouseMove, this,
            [this](int x, int y) { guard_.Run([=, this] { Image1MouseMove(x, y); }); });
    connect(Image1, &TImage::MouseUp, this,
            [this](int x, int y) { guard_.Run([=, this] { Image1MouseUp(x, y); }); });
    connect(Image1, &TImage::PixelRatioChanged, this, [this] { guard_.Run([this] { Redraw(); }); });
    // Whatever changes a check box (click, key, an accessibility action) runs its handler.
    for (QCheckBox* check : CheckBox) {
        connect(check, &QCheckBox::toggled, this,
                [this] { guard_.Run([this] { CheckBox1Click(); }); });
    }
    for (std::size_t n = 0; n < SpeedButton.size(); ++n) {
        QToolButton* button = SpeedButton[n];
        // SpeedButton1Click takes the button number, counted from 1, so index 0 becomes button 1.
        auto degreeSwitch = [this, n] {
            guard_.Run([this, n] { SpeedButton1Click(static_cast<int>(n) + 1); });
        };
        // A click switches the row even on the button that is already down; a button
        // put down without a click (an accessibility action) switches it as well.
        connect(button, &QToolButton::pressed, this, [this, button] { clickedDegree_ = button; });
        // On a click Qt emits pressed, toggled, released and clicked in that order. clickedDegree_
        // is thus still set when toggled arrives, which skips the switch there, and clicked makes
        // it once. A release away from the button clears the pointer as well.
        connect(button, &QToolButton::released, this, [this] { clickedDegree_ = nullptr; });
        connect(button, &QToolButton::toggled, this, [this, button, degreeSwitch](bool down) {
            if (down && clickedDegree_ != button) degreeSwitch();
        });
        connect(button, &QToolButton::clicked, this, degreeSwitch);
    }
    // A press without the mouse (an accessibility action) moves the focus as a click does,
    // so a box being left repaints first.
    connect(Button1, &QPushButton::clicked, this, [this] {
        // Button1 has no repaint of its own: moving the focus out of a box makes exitTracker_ run
        // A1Exit, and that repaints.
        guard_.Run([this] {
            Button1->setFocus(Qt::OtherFocusReason);
            guard_.RethrowRelayed();
        });
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        guard_.Run([this] {
            // The focus moves before the values are cleared, so the exit handler of a box being
            // left still sees its text.
            Button2->setFocus(Qt::OtherFocusReason);
            guard_.RethrowRelayed();
            Button2Click();
        });
    });
    for (std::size_t i = 0; i < RowCount; ++i) {
        A[i]->installEventFilter(this);
        B[i]->installEventFilter(this);
    }
    centralWidget()->installEventFilter(this);

    // Panning without the mouse: Alt and an arrow key step a scrollbar as its arrow does.
    const std::tuple<Qt::Key, TScrollBar*, QAbstractSlider::SliderAction> pans[] = {
        {Qt::Key_Left, ScrollBar1, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Right, ScrollBar1, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_Up, ScrollBar2, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, ScrollBar2, QAbstractSlider::SliderSingleStepAdd},
    };
    // The step changes the bar's value, and valueChanged then repaints and announces the new area.
    // At 0 or 100 the value stays, so nothing is repainted or said.
    for (const auto& [key, bar, action] : pans) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
        connect(shortcut, &QShortcut::activated, bar,
                [bar, action] { bar->triggerAction(action); });
    }
}

// Watches the client area for resizes and the coefficient boxes for keys and clicks. Returning
// true keeps an event from the box; Enter returns false unless it is also a row command, so the
// box still sees it after the focus has moved.
bool TMainFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget()) {
        if (event->type() == QEvent::Resize) {
            // Layout comes first, because the repaint in FormResize takes its size from Image1.
            LayoutClient();
            guard_.Run([this] { FormResize(); });
        }
        return false;
    }
    const std::optional<BoxRef> found = BoxOf(watched);
    if (!found) return false;
    const BoxRef ref = *found;
    auto* box = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // A key that an input method lets through while it composes a word is the word's.
            if (CompositionGuard::Instance().Composing()) break;
            const auto* press = static_cast<QKeyEvent*>(event);
            // The Enter chain looks at the key first; the same key is then tried as a row command.
            int key = CoreKey(press->key());
            if (ref.box == Box::A) {
                guard_.Run([&] { A1KeyDown(ref.row, key); });
            } else {
                guard_.Run([&] { B1KeyDown(ref.row, key); });
            }
            const Qt::KeyboardModifiers mods = press->modifiers();
            if (const auto command =
                    RowKeyCommandFor(key, mods.testFlag(Qt::AltModifier),
                                     mods & (Qt::ControlModifier | Qt::MetaModifier))) {
                RowKey(ref.row, *command);
                // Swallowed, so that the command's letter or digit is not typed into the box as
                // well.
                return true;
            }
            if (press->key() == KeypadKey && mods == Qt::NoModifier) {
                guard_.Run([=, this] { InputAssistShow(box); });
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressedBox_ = box;
            break;
        // A click is a left press and release in the same box. A release outside it, or a press
        // that began in another box, opens nothing; a drag that selects text and ends inside the
        // box does count.
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool click = mouse->button() == Qt::LeftButton && pressedBox_ == box &&
                               box->rect().contains(mouse->position().toPoint());
            pressedBox_ = nullptr;
            if (click) {
                // Let the box finish its own release (caret, selection) before a modal keypad
                // opens.
                box->event(event);
                guard_.Run([=, this] { InputAssistShow(box); });
                // The box already had this release through the direct call to its event method,
                // which bypasses the filter; passing it on would deliver it twice.
                return true;
            }
            break;
        }
        default:
            break;
    }
    return false;
}

// Carries out a keyboard command by clicking the row's own button or check box, so it takes the
// same path as the mouse. The click runs its handlers before it returns, so the announcement can
// read the new state.
void TMainFrm::RowKey(int row, RowKeyCommand command)
{
    const auto i = static_cast<std::size_t>(row - 1);
    const auto empty = [&] { return A[i]->text().isEmpty() && B[i]->text().isEmpty(); };
    // Taken before the click and compared with empty() after it, to tell whether the degree switch
    // emptied a row that had text.
    const bool hadText = !empty();
    if (const Degree* degree = std::get_if<Degree>(&command))
        SpeedButtonFor(row, *degree)->click();
    else
        CheckBox[i]->click();
    announcer_->Announce(QString::fromStdString(
        RowKeyAnnouncement(row, command, CheckBox[i]->isChecked(), hadText && empty())));
}

// Each rectangle is in the coordinates of its widget's parent: the bars and GraphPanel in
// MainPanel, the picture in GraphPanel.
void TMainFrm::LayoutClient()
{
    const ClientLayout layout = LayOutClient(ToLayout(centralWidget()->size()));
    StatusBar1->setGeometry(ToQRect(layout.statusBar));
    RightPanel->setGeometry(ToQRect(layout.rightPanel));
    LeftPanel->setGeometry(ToQRect(layout.leftPanel));
    MainPanel->setGeometry(ToQRect(layout.mainPanel));
    ScrollBar1->setGeometry(ToQRect(layout.horizontalBar));
    ScrollBar2->setGeometry(ToQRect(layout.verticalBar));
    GraphPanel->setGeometry(ToQRect(layout.graphPanel));
    Image1->setGeometry(ToQRect(layout.image));
}

QLineEdit* TMainFrm::BoxAt(BoxRef ref) const
{
    const auto i = static_cast<std::size_t>(ref.row - 1);
    return ref.box == Box::A ? A[i] : B[i];
}

// Tells which coefficient box an object is, if it is one. Null is accepted, as focus may go to or
// come from no widget.
std::optional<BoxRef> TMainFrm::BoxOf(const QObject* object) const
{
    if (!object) return std::nullopt;
    for (int row = 1; row <= RowCount; ++row) {
        for (Box box : {Box::A, Box::B}) {
            if (BoxAt({row, box}) == object) return BoxRef{row, box};
        }
    }
    return std::nullopt;
}

QWidget* TMainFrm::PartOf(int row, RowPart part) const
{
    const auto i = static_cast<std::size_t>(row - 1);
    // Indexed by the value of RowPart, so the enum's order must match this one: superscript label,
    // plus label, box A, box B.
    QWidget* const parts[] = {L[i], P[i], A[i], B[i]};
    return parts[static_cast<int>(part)];
}

QToolButton* TMainFrm::SpeedButtonFor(int row, Degree degree) const
{
    return SpeedButton[static_cast<std::size_t>(DegreeButton(row, degree) - 1)];
}

Degree TMainFrm::DegreeOf(int row) const
{
    // The row's buttons are exclusive: when none of the others is down, the last is.
    const auto down = std::find_if(
        DegreeTable.begin(), DegreeTable.end() - 1,
        [&](const DegreeRules& rules) { return SpeedButtonFor(row, rules.degree)->isChecked(); });
    // The last entry was left out of the search, so a search that finds nothing yields that entry
    // and not the end of the table, and down can be dereferenced.
    return down->degree;
}

// Carries out the changes in list order. An Empty change must name box A or B, since the part is
// cast to QLineEdit. No repaint is made here: Button2Click makes one afterwards, SpeedButton1Click
// does not.
void TMainFrm::Apply(const std::vector<RowChange>& changes)
{
    for (const RowChange& change : changes) {
        QWidget* const part = PartOf(change.row, change.part);
        switch (change.action) {
            case RowAction::Show:
                part->show();
                break;
            case RowAction::Hide:
                part->hide();
                break;
            case RowAction::Empty:
                static_cast<QLineEdit*>(part)->setText("");
                break;
            case RowAction::Focus: {
                // Lives for this focus move alone; the case's braces end it before the next
                // change.
                const ExitTracker::Quiet quiet(exitTracker_);
                part->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

// Worked out afresh from the zoom, the scroll bars and the picture's size in device pixels, so the
// pointer readout, the announced area and the repaint follow the same controls.
ViewGeometry TMainFrm::Geometry() const
{
    const QSize size = Image1->DeviceSize();
    return ComputeGeometry(ZoomIndex, size.width(), size.height(), ScrollBar1->value(),
                           ScrollBar2->value(), Image1->PixelRatio());
}

void TMainFrm::Redraw() { Redraw(Telling::Description); }

void TMainFrm::AnnounceShownArea()
{
    announcer_->Announce(QString::fromStdString(ShownAreaSentence(Geometry())));
}

// Reads the controls into a Scene, renders it and hands the picture to the surface. telling
// chooses what a screen reader hears: the new description, the shown area, or nothing, as during a
// drag.
void TMainFrm::Redraw(Telling telling)
{
    // The controls, read once for the picture and its description.
    // One value that the marker and the description share rather than copy.
    auto read = std::make_shared<Scene>(Scene{Geometry(), {}, Settings, DecimalSeparator()});
    for (int row = 1; row <= RowCount; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        FunctionRow& r = read->rows[i];
        r.enabled = CheckBox[i]->isChecked();
        r.degree = DegreeOf(row);
        r.aText = A[i]->text().toStdString();
        r.bText = B[i]->text().toStdString();
        r.color = Graph[i]->Color();
    }
    // Const from here on, because the marker and the describer keep sharing it after this call
    // returns.
    const std::shared_ptr<const Scene> scene = std::move(read);
    // Before the picture is drawn where the ring may have painted.
    keyPoints_->SetScene(scene);
    const ViewGeometry& view = scene->view;
    // The new picture is drawn in the old one's memory when it has the same size: the
    // repaint overwrites every pixel, and memory the last frame used is still cached.
    QImage picture = Image1->TakePicture();
    // TakePicture may give a null image, or one of the old size after a resize; a fresh one is
    // made then.
    if (picture.size() != QSize(view.Width, view.Height) ||
        picture.format() != QImage::Format_RGB32)
        picture = QImage(view.Width, view.Height, QImage::Format_RGB32);
    // Ratio 1 while drawing, so that a painter on the image works in whole device pixels; the
    // canvas is told the real ratio separately. show sets it on the image before SetPicture.
    picture.setDevicePixelRatio(1);
    // Has to follow TakePicture on the error path too: that call may have left the backing store
    // open for painting, and SetPicture is what closes it.
    const auto show = [&] {
        picture.setDevicePixelRatio(view.PixelRatio);
        Image1->SetPicture(picture);
        // The lambda holds the scene, so the description can be made when it is called for and
        // still match this picture.
        Image1->SetDescriber([scene] { return QString::fromStdString(DescribeGraph(*scene)); },
                             telling == Telling::Description ? TImage::Telling::NewDescription
                                                             : TImage::Telling::ByCaller);
        if (telling == Telling::ShownArea) AnnounceShownArea();
    };
    try {
        // The canvas ends with the try block, so on either path it is gone before show passes the
        // picture on.
        BitmapCanvas canvas(picture, view.PixelRatio);
        RenderGraph(canvas, *scene);
    } catch (...) {
        // An abandoned repaint still shows what it drew before the error.
        show();
        throw;
    }
    show();
}

void TMainFrm::FormCreate()
{
    // Loaded before the repaint, which copies Settings into the scene.
    LoadSettings(Settings, iniPath_);
    if (Settings.WinMax) setWindowState(windowState() | Qt::WindowMaximized);
    ZoomIndex = 2;
    Redraw();
}

void TMainFrm::FormResize() { Redraw(); }

void TMainFrm::File1Click() { close(); }

void TMainFrm::O1Click()
{
    // Both dialogs are dereferenced here, so they must exist before the options command can run.
    DialogQuestions questions(*OptFrm, *PasswordDlg);
    RunOptionsCommand(Settings, questions, iniPath_, [this] { Redraw(); });
}

// Picture copies the pixels out when the shown picture lives in the backing store, so the
// clipboard does not get memory that the next repaint draws over.
void TMainFrm::C1Click() { CopyPictureToClipboard(Image1->Picture()); }

void TMainFrm::Edit1Click() { PrintPicture(Image1->Picture(), *PrintingDlg); }

void TMainFrm::BIGClick()
{
    // At the largest index the command does nothing at all: no repaint and no announcement.
    // SmallClick does the same at 0.
    if (ZoomIndex < MaxZoomIndex) {
        ++ZoomIndex;
        Redraw(Telling::ShownArea);
    }
}

void TMainFrm::SmallClick()
{
    if (ZoomIndex > 0) {
        --ZoomIndex;
        Redraw(Telling::ShownArea);
    }
}

// A drag repaints on many moves, so the area is not announced at each one; Image1MouseUp says it
// once at the end.
void TMainFrm::RedrawAfterPan()
{
    Redraw(DragState.Dragging ? Telling::Nothing : Telling::ShownArea);
}

void TMainFrm::ScrollBar1Change() { RedrawAfterPan(); }

void TMainFrm::ScrollBar2Change() { RedrawAfterPan(); }

void TMainFrm::Image1MouseDown(int x, int y)
{
    // Keeps the scroll positions along with the point, as Image1MouseMove reckons both bars from
    // where the drag began. TImage reports presses of whichever button, so each of them starts a
    // drag.
    DragState = {true, x, y, ScrollBar1->value(), ScrollBar2->value()};
}

void TMainFrm::Image1MouseMove(int x, int y)
{
    const ViewGeometry view = Geometry();
    StatusBar1->SetPanelText(0, QString::fromStdString(PointerReadout(view, x, y)));
    if (!DragState.Dragging) return;
    // Reckoned from the start of the drag and not from the last move, so rounding to whole scroll
    // steps does not add up. A changed value runs its handler, and so a repaint, before setValue
    // returns; a slanting move can therefore repaint twice.
    ScrollBar1->setValue(PanPosition(x, DragState.StartX, view.Width, DragState.StartPosition1));
    guard_.RethrowRelayed();
    ScrollBar2->setValue(PanPosition(y, DragState.StartY, view.Height, DragState.StartPosition2));
    guard_.RethrowRelayed();
}

void TMainFrm::Image1MouseUp(int, int)
{
    // Read before Dragging is cleared. A plain click, or a drag that ends at the starting
    // positions, announces nothing.
    const bool panned = DragState.Dragging && (ScrollBar1->value() != DragState.StartPosition1 ||
                                               ScrollBar2->value() != DragState.StartPosition2);
    DragState.Dragging = false;
    if (panned) AnnounceShownArea();
}

void TMainFrm::CheckBox1Click() { Redraw(); }

// Serves both boxes of the rows, not just the first: exitTracker_ calls it when the focus leaves a
// box.
void TMainFrm::A1Exit() { Redraw(); }

void TMainFrm::InputAssistShow(QLineEdit* sender)
{
    // The namespace is spelled out because inside the class the plain name finds this member
    // function, not the free one.
    sorinda::InputAssistShow(Settings.InputAssist, *InputAssistDlg, *sender, this);
    // The box keeps the focus: give the window back the keyboard the keypad had.
    activateWindow();
}

void TMainFrm::A1KeyDown(int row, int& key) { FollowEnterChain({row, Box::A}, key); }

void TMainFrm::B1KeyDown(int row, int& key) { FollowEnterChain({row, Box::B}, key); }

// Moves the focus to the box that follows in the Enter chain, if there is one for this key. The
// row's present degree is passed along, since it decides which boxes are shown.
void TMainFrm::FollowEnterChain(BoxRef from, int key)
{
    if (const auto target = KeyDownTarget(from, key, DegreeOf(from.row))) {
        // With the Tab reason QLineEdit selects its whole text, so typing replaces it. Leaving the
        // old box may repaint within this call, which is why RethrowRelayed comes straight after.
        BoxAt(*target)->setFocus(Qt::TabFocusReason);
        guard_.RethrowRelayed();
    }
}

void TMainFrm::SpeedButton1Click(int button)
{
    const auto i = static_cast<std::size_t>(DegreeButtonRow(button) - 1);
    // Whether B has the focus is read before Apply runs, as hiding the box would take the focus
    // away.
    Apply(DegreeSwitch(button, B[i]->hasFocus()));
}

void TMainFrm::Button2Click()
{
    // The boxes are changed first and the graph is then repainted once for the whole list, not
    // once for each box.
    Apply(ClearAllValues());
    Redraw();
}

}  // namespace sorinda
