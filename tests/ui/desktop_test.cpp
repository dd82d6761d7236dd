/*
 * Checks what the application sets up for its desktop: Japanese texts in Qt's own menus and
 * dialogs, and the name, icon and desktop entry that its windows go by. Both tests call the
 * start-up functions themselves and then look at widgets created afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "app/start.h"

namespace sorinda {
namespace {

QStringList ActionTexts(QMenu& menu)
{
    QStringList texts;
    // Qt puts the shortcut after a tab, so "&Undo\tCtrl+Z" is cut to "&Undo" and the comparisons
    // do not depend on key bindings.
    for (QAction* action : menu.actions())
        if (!action->isSeparator()) texts << action->text().section('\t', 0, 0);
    return texts;
}

TEST(DesktopTest, QtsOwnTextsAreJapanese)
{
    QLineEdit edit;
    // Built before the translation is installed, to prove that the texts start out English;
    // without that, their absence later would show nothing.
    const std::unique_ptr<QMenu> english(edit.createStandardContextMenu());
    const QStringList before = ActionTexts(*english);
    ASSERT_TRUE(before.contains("&Undo")) << before.join(", ").toStdString();

    // Must stay alive while the texts are read: a QTranslator that is destroyed is removed from
    // the application.
    const std::unique_ptr<QTranslator> translation = InstallQtTranslation();
    ASSERT_NE(translation, nullptr);
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = ActionTexts(*menu);
    EXPECT_EQ(texts.size(), before.size());
    for (const char* english :
         {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"})
        EXPECT_FALSE(texts.contains(english)) << english << ": " << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("元に戻す(&U)")))
        << texts.join(", ").toStdString();

    QColorDialog chooser;
    QStringList buttons;
    for (QPushButton* button : chooser.findChildren<QPushButton*>()) buttons << button->text();
    EXPECT_FALSE(buttons.contains("&Pick Screen Color")) << buttons.join(", ").toStdString();
    EXPECT_FALSE(buttons.contains("Cancel")) << buttons.join(", ").toStdString();
}

TEST(DesktopTest, EveryWindowShowsTheProgramsIconAndNamesItsMenuEntry)
{
    SetApplicationIdentity();
    EXPECT_EQ(QApplication::applicationName(), "Sorinda");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "sorinda");
    EXPECT_TRUE(QFileInfo::exists(QT_TESTCASE_SOURCEDIR "/../packaging/sorinda.desktop"));
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // A window with no icon of its own falls back to the application's, so equal cache keys mean
    // the same icon.
    QWidget window;
    EXPECT_EQ(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    EXPECT_FALSE(window.windowIcon().pixmap(32).isNull());
}

}  // namespace
}  // namespace sorinda
