#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <utility>

#include "core/base/errors.h"
#include "core/view/shown_area.h"
#include "settings/color_box.h"
#include "settings/spin_edit.h"
#include "support/ui/main_window_fixture.h"
#include "toolkit/announcer.h"
#include "toolkit/focus_frame.h"

using namespace sorinda;
using namespace sorinda::test;

// The main window with nothing added.
class AccessibilityTest : public MainWindowFixture {};

namespace {

bool IsControl(QWidget* w)
{
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QScrollBar*>(w) || dynamic_cast<TImage*>(w);
}

// Every control a screen reader can reach names itself in words.
void ExpectNamedControls(QWidget* window)
{
    int controls = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Qt's own parts (the scrollbars of a drop-down list) are named by their owner.
        if (!IsControl(w) || w->objectName().startsWith("qt_") ||
            w->parentWidget()->objectName().startsWith("qt_")) {
            continue;
        }
        // The line edit inside a spin box is named by the spin box itself.
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        ++controls;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
            << window->objectName().toStdString() << "/" << w->objectName().toStdString();
    }
    EXPECT_GT(controls, 0);
}

}  // namespace

TEST_F(AccessibilityTest, EveryControlHasAnAccessibleName)
{
    StartWith("");
    ExpectNamedControls(&W());
    ExpectNamedControls(OptFrm);
    ExpectNamedControls(PasswordDlg);
    ExpectNamedControls(InputAssistDlg);
    EXPECT_EQ(W().A[2]->accessibleName(), "関数 3 の係数 a");
    EXPECT_EQ(W().CheckBox[2]->accessibleName(), "関数 3 を表示");
    EXPECT_EQ(W().SpeedButtonFor(3, Degree::One)->accessibleName(), "関数 3 の次数 1 (y = ax + b)");
}

namespace {

void DoAction(QWidget* widget, const QString& action)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(iface, nullptr);
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(action))
        << actions->actionNames().join(", ").toStdString();
    actions->doAction(action);
}

}  // namespace

TEST_F(AccessibilityTest, ToggleActionOfACheckBoxRepaints)
{
    StartWith("");
    W().A[0]->setText("1");
    W().Redraw();
    const QImage drawn = W().Image1->Picture();
    DoAction(W().CheckBox[0], QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(W().CheckBox[0]->isChecked());
    EXPECT_NE(W().Image1->Picture(), drawn);
    DoAction(W().CheckBox[0], QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(W().CheckBox[0]->isChecked());
    EXPECT_EQ(W().Image1->Picture(), drawn);
}

TEST_F(AccessibilityTest, DegreeButtonActionsSwitchTheRowAsAClickDoes)
{
    StartWith("");
    // Row 1 starts in degree two: the first action switches it, the second back.
    for (const DegreeRules& rules : DegreeTable) {
        SCOPED_TRACE(rules.formula);
        W().A[0]->setText("3");
        W().B[0]->setText("4");
        DoAction(W().SpeedButtonFor(1, rules.degree), QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(W().SpeedButtonFor(1, rules.degree)->isChecked());
        EXPECT_EQ(W().B[0]->isVisible(), rules.hasB);
        EXPECT_EQ(W().P[0]->isVisible(), rules.hasB);
        EXPECT_EQ(W().L[0]->isVisible(), !rules.hasB);
        EXPECT_EQ(W().A[0]->text(), "");
        EXPECT_EQ(W().B[0]->text(), "");
    }

    // A click without the mouse on the button that is already down empties the row too.
    W().A[0]->setText("5");
    W().SpeedButtonFor(1, Degree::Two)->click();
    EXPECT_TRUE(W().SpeedButtonFor(1, Degree::Two)->isChecked());
    EXPECT_EQ(W().A[0]->text(), "");
}

TEST_F(AccessibilityTest, PressActionsOfThePushButtonsLeaveTheBoxFirst)
{
    StartWith("");
    W().A[0]->setFocus();
    W().A[0]->setText("1");
    const QImage empty = W().Image1->Picture();
    // The action clicks the button a moment later, as a key press would show it.
    DoAction(W().Button1, QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == W().Button1; }));
    const QImage parabola = W().Image1->Picture();
    EXPECT_NE(parabola, empty);

    W().A[1]->setFocus();
    W().A[1]->setText("-1");
    DoAction(W().Button2, QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([this] { return W().A[0]->text().isEmpty(); }));
    EXPECT_EQ(QApplication::focusWidget(), W().Button2);
    EXPECT_EQ(W().A[0]->text(), "");
    EXPECT_EQ(W().A[1]->text(), "");
    EXPECT_EQ(W().Image1->Picture(), empty);
}

TEST_F(AccessibilityTest, ColourListsAndWidthFieldsAreLabelled)
{
    StartWith("");
    const std::pair<QWidget*, const char*> labelled[] = {
        {options_->ColorBox1, "グラフ背景"}, {options_->ColorBox2, "方眼の線１"},
        {options_->ColorBox3, "方眼の線２"}, {options_->ColorBox4, "座　標　軸"},
        {options_->ColorBox5, "目盛り数字"}, {options_->CSpinEdit4, "グラフを描く線の太さ"},
    };
    for (const auto& [control, label] : labelled) {
        SCOPED_TRACE(label);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(iface, nullptr);
        QStringList labels;
        for (const auto& [other, relation] : iface->relations(QAccessible::Label))
            labels << other->text(QAccessible::Name);
        EXPECT_TRUE(labels.contains(QString::fromUtf8(label))) << labels.join(", ").toStdString();
    }
}

TEST_F(AccessibilityTest, TheReadoutIsTheStatusBar)
{
    StartWith("");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(W().StatusBar1);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StatusBar);
    W().StatusBar1->SetPanelText(0, "X:1.00 Y:2.00");
    QStringList texts;
    for (int i = 0; i < iface->childCount(); ++i) texts << iface->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(texts.contains("X:1.00 Y:2.00")) << texts.join(" | ").toStdString();
}

namespace {

// What the announcer among the widget's children said last, as a screen reader
// finds it: a notification, shown.
QString Announced(QWidget* owner)
{
    auto* announcer = owner->findChild<TAnnouncer*>();
    if (!announcer || !announcer->isVisible()) return {};
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(announcer);
    if (!iface || iface->role() != QAccessible::Notification) return {};
    return iface->text(QAccessible::Name);
}

}  // namespace

namespace {

QString Description(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Description) : QString();
}

}  // namespace

TEST_F(AccessibilityTest, TheSurfaceDescribesThePictureAtEveryRepaint)
{
    StartWith("");
    const QString empty = Description(W().Image1);
    EXPECT_TRUE(empty.startsWith("描かれている関数はありません。\n表示範囲: x は "))
        << empty.toStdString();

    QTest::keyClicks(W().A[0], "1");
    W().SpeedButtonFor(2, Degree::One)->click();
    QTest::keyClicks(W().A[1], "1");
    QTest::keyClicks(W().B[1], "2");
    W().Redraw();
    const QString drawn = Description(W().Image1);
    EXPECT_TRUE(drawn.contains("関数 1（ライム）: y = x²。")) << drawn.toStdString();
    EXPECT_TRUE(drawn.contains("関数 2（黄色）: y = x + 2。")) << drawn.toStdString();
    EXPECT_TRUE(drawn.contains("関数 1 と関数 2 は (−1, 1) と (2, 4) で交わります。"))
        << drawn.toStdString();

    // Zooming repaints, and the part of the plane shown changes with it.
    W().BIG->trigger();
    const QString zoomed = Description(W().Image1);
    EXPECT_NE(zoomed.section('\n', -1), drawn.section('\n', -1)) << zoomed.toStdString();

    // A repaint stopped by a bad row still says what was drawn, and names the row.
    W().B[1]->setText("abc");
    EXPECT_THROW(W().Redraw(), Exception);
    const QString stopped = Description(W().Image1);
    EXPECT_TRUE(stopped.contains("関数 1（ライム）: y = x²。")) << stopped.toStdString();
    EXPECT_TRUE(
        stopped.contains("関数 2（黄色）で描画が止まりました: 'abc' "
                         "は浮動小数点数ではありません.\n関数 3 から後は描かれていません。"))
        << stopped.toStdString();
}

TEST_F(AccessibilityTest, TabReachesTheSurfaceAfterTheButtonsButAClickLeavesTheFocus)
{
    StartWith("");
    W().Button2->setFocus();
    QTest::keyClick(W().Button2, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W().Image1);
    QTest::keyClick(W().Image1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), W().A[0]);

    QTest::mouseClick(W().Image1, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(QApplication::focusWidget(), W().A[0]);
}

namespace {

// Everything the window's announcers say from now on, as a screen reader hears it:
// each text at the moment its notification shows, with the announcer's owner.
class Heard : public QObject {
public:
    explicit Heard(QWidget* window)
    {
        for (TAnnouncer* announcer : window->findChildren<TAnnouncer*>())
            announcer->installEventFilter(this);
    }

    struct Said {
        QWidget* owner;
        QString text;
    };
    const std::vector<Said>& All() const { return said_; }
    void Clear() { said_.clear(); }

    // The texts alone, one a line.
    std::string Texts() const
    {
        QStringList texts;
        for (const Said& s : said_) texts << s.text;
        return texts.join("\n").toStdString();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* announcer = static_cast<TAnnouncer*>(watched);
            said_.push_back({announcer->parentWidget(), announcer->accessibleName()});
        }
        return false;
    }

private:
    std::vector<Said> said_;
};

}  // namespace

TEST_F(AccessibilityTest, TheFocusedSurfaceSaysItsNewDescription)
{
    StartWith("");
    W().A[0]->setText("1");
    W().Redraw();
    EXPECT_EQ(Announced(W().Image1), "");  // nobody is on the surface
    W().Image1->setFocus(Qt::TabFocusReason);
    W().A[0]->setText("2");
    W().Redraw();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(W().Image1)->role(), QAccessible::Canvas);
    EXPECT_TRUE(Announced(W().Image1).startsWith("関数 1（") &&
                Announced(W().Image1).contains("）: y = 2x²。"))
        << Announced(W().Image1).toStdString();
    EXPECT_EQ(Announced(W().Image1), Description(W().Image1));
}

// A pan or a zoom changes only the part of the plane shown: that sentence is all a
// screen reader hears, with the picture in focus as with a box or a button, and the
// picture's description ends in the same sentence.
TEST_F(AccessibilityTest, PansAndZoomsSayOnlyThePartShownWhereverTheFocusIs)
{
    StartWith("");
    W().A[0]->setText("1");
    W().Redraw();
    const struct {
        Qt::Key key;
        const char* name;
    } steps[] = {{Qt::Key_Right, "Alt+Right"}, {Qt::Key_Down, "Alt+Down"},
                 {Qt::Key_Left, "Alt+Left"},   {Qt::Key_Up, "Alt+Up"},
                 {Qt::Key_B, "Alt+B (拡大)"},  {Qt::Key_S, "Alt+S (縮小)"}};
    QWidget* const focused[] = {W().Image1, W().A[0], W().Button1};
    for (QWidget* at : focused) {
        SCOPED_TRACE(at->objectName().toStdString());
        at->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), at);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            const QString before = Description(W().Image1);
            Heard heard(&W());
            QTest::keyClick(at, step.key, Qt::AltModifier);
            const QString after = Description(W().Image1);
            ASSERT_NE(after.toStdString(), before.toStdString()) << "the key changed nothing";
            const std::string area = ShownAreaSentence(W().Geometry());
            EXPECT_EQ(after.section('\n', -1).toStdString(), area);
            EXPECT_EQ(heard.Texts(), area);
            ASSERT_EQ(heard.All().size(), 1u);
            EXPECT_EQ(heard.All()[0].owner, W().centralWidget()) << "not the window's announcer";
            EXPECT_EQ(QApplication::focusWidget(), at);
        }
    }
}

// A step that changes nothing says nothing; a drag says the part shown once, at its end.
TEST_F(AccessibilityTest, AStepThatMovesNothingSaysNothingAndADragSpeaksAtItsEnd)
{
    StartWith("");
    W().Image1->setFocus(Qt::TabFocusReason);
    {
        Heard heard(&W());
        while (ZoomIndex < MaxZoomIndex) W().BIG->trigger();
        heard.Clear();
        QTest::keyClick(W().Image1, Qt::Key_B, Qt::AltModifier);
        EXPECT_EQ(ZoomIndex, MaxZoomIndex);
        EXPECT_EQ(heard.Texts(), "");
        W().ScrollBar1->setValue(100);
        heard.Clear();
        QTest::keyClick(W().Image1, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(heard.Texts(), "");
    }

    W().ScrollBar1->setValue(50);
    Heard heard(&W());
    SendMouse(W().Image1, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    Move(W().Image1, {153, 80}, Qt::LeftButton);
    Move(W().Image1, {200, 60}, Qt::LeftButton);
    EXPECT_NE(W().ScrollBar1->value(), 50);
    EXPECT_EQ(heard.Texts(), "") << "a step of the drag spoke";
    SendMouse(W().Image1, QEvent::MouseButtonRelease, {200, 60}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(heard.Texts(), ShownAreaSentence(W().Geometry()));

    // A press and release where it started pans nothing and says nothing.
    heard.Clear();
    SendMouse(W().Image1, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(W().Image1, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(heard.Texts(), "");
}

TEST_F(AccessibilityTest, RowKeysSayWhatTheyDid)
{
    StartWith("");
    EXPECT_EQ(Announced(&W()), "");
    W().A[3]->setFocus();
    QTest::keyClick(W().A[3], Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(Announced(&W()), "関数 4 を y = ax + b にしました");
    QTest::keyClick(W().A[3], Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(Announced(&W()), "関数 4 のグラフを隠しました");
    QTest::keyClick(W().A[3], Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(Announced(&W()), "関数 4 のグラフを表示しました");
    QTest::keyClick(W().A[3], Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(Announced(&W()), "関数 4 を y = ax² にしました");
}

// A degree switch empties the row: a typed coefficient is not lost in silence.
TEST_F(AccessibilityTest, ADegreeSwitchSaysThatItErasedTheCoefficients)
{
    StartWith("");
    QLineEdit* a2 = W().A[1];
    QLineEdit* b2 = W().B[1];
    a2->setFocus();
    QTest::keyClicks(a2, "3");
    QTest::keyClick(a2, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(Announced(&W()).toStdString(), "関数 2 を y = ax + b にしました。係数を消しました。");
    EXPECT_EQ(a2->text(), "");

    // Only the b box holds text.
    b2->setFocus();
    QTest::keyClicks(b2, "5");
    QTest::keyClick(b2, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(Announced(&W()).toStdString(), "関数 2 を y = ax + b にしました。係数を消しました。");
    EXPECT_EQ(b2->text(), "");

    // Nothing to erase: said as before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(Announced(&W()).toStdString(), "関数 2 を y = ax² にしました");

    // Hiding the curve keeps the text and says nothing of it.
    QTest::keyClicks(a2, "7");
    QTest::keyClick(a2, Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(Announced(&W()).toStdString(), "関数 2 のグラフを隠しました");
    EXPECT_EQ(a2->text(), "7");
}

TEST_F(AccessibilityTest, ColourListsSayTheColourTheyStepTo)
{
    StartWith("");
    OptFrm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(OptFrm));
    TColorBox* box = options_->ColorBox1;
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
    const int start = box->currentIndex();
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_NE(box->currentIndex(), start);
    EXPECT_EQ(Announced(box), box->currentText());
    EXPECT_FALSE(Announced(box).isEmpty());
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->currentIndex(), start);
    // The custom entry is said with its colour's name.
    EXPECT_TRUE(Announced(box).startsWith(box->currentText())) << Announced(box).toStdString();
    OptFrm->hide();
}

// On focus a screen reader says a labelled list's label and its description, so the
// description is the colour; at a step it says a shown notification after all of its
// ancestors, so the notification stands right below the application.
TEST_F(AccessibilityTest, ColourListsSayTheirColourOnFocusAndOnlyTheNewColourAtAStep)
{
    StartWith("");
    OptFrm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(OptFrm));
    TColorBox* box = options_->ColorBox2;
    box->SetSelected(0x00123456);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(iface->text(QAccessible::Description), "カスタム...");
    box->SetSelected(RowColors[6].color);
    EXPECT_EQ(iface->text(QAccessible::Description), "カスタム...（ラベンダー）");
    box->SetSelected(clLime);
    EXPECT_EQ(iface->text(QAccessible::Description), "ライム");
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));

    const std::pair<Qt::Key, const char*> steps[] = {{Qt::Key_Down, "黄色"},
                                                     {Qt::Key_Up, "ライム"},
                                                     {Qt::Key_Home, "カスタム...（ラベンダー）"}};
    for (const auto& [key, colour] : steps) {
        SCOPED_TRACE(colour);
        QTest::keyClick(box, key);
        EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(colour));
        EXPECT_EQ(Announced(box), QString::fromUtf8(colour));
        QAccessibleInterface* said =
            QAccessible::queryAccessibleInterface(box->findChild<TAnnouncer*>());
        ASSERT_NE(said, nullptr);
        ASSERT_NE(said->parent(), nullptr);
        EXPECT_EQ(said->parent()->role(), QAccessible::Application);
    }
    OptFrm->hide();
}

TEST_F(AccessibilityTest, AFrameShowsWhereTheFocusIsAndMovesNothing)
{
    StartWith("");
    const TFocusFrame focusFrame;
    const QRect box = W().A[2]->geometry();
    W().A[2]->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusFrame.Frame() != nullptr; }));
    QWidget* frame = focusFrame.Frame();
    EXPECT_EQ(frame->parentWidget(), W().Graph[2]);
    EXPECT_TRUE(frame->isVisible());
    const int m = TFocusFrame::Margin;
    EXPECT_EQ(frame->geometry(), box.adjusted(-m, -m, m, m));
    EXPECT_EQ(W().A[2]->geometry(), box);
    EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The frame's pixels differ from the row's colour on all four sides of the box.
    const QImage shot = W().Graph[2]->grab().toImage();
    const QColor row = shot.pixelColor(1, 1);
    for (const QPoint at :
         {QPoint(box.center().x(), box.top() - m), QPoint(box.center().x(), box.bottom() + m),
          QPoint(box.left() - m, box.center().y()), QPoint(box.right() + m, box.center().y())}) {
        EXPECT_NE(shot.pixelColor(at * shot.devicePixelRatio()), row) << at.x() << "," << at.y();
    }

    // Tab to a button: the frame follows, the box's old frame is gone.
    W().Button1->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return focusFrame.Frame() && focusFrame.Frame()->parentWidget() == W().RightPanel;
    }));
    // The button stands at the panel's foot: the frame keeps inside the panel.
    EXPECT_EQ(focusFrame.Frame()->geometry(),
              W().Button1->geometry().adjusted(-m, -m, m, m).intersected(W().RightPanel->rect()));
    EXPECT_EQ(W().Graph[2]->findChild<QWidget*>("FocusFrame"), nullptr);
}
