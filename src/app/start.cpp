#include "app/start.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "core/settings/settings.h"
#include "entry/input_assist.h"
#include "output/output.h"
#include "output/printing_dialog.h"
#include "settings/options_dialog.h"
#include "settings/password_dialog.h"
#include "toolkit/dialogs.h"
#include "toolkit/focus_frame.h"
#include "toolkit/fonts.h"
#include "toolkit/system_colors.h"

namespace sorinda {

TMainFrm* MainFrm = nullptr;
TOptFrm* OptFrm = nullptr;
TPasswordDlg* PasswordDlg = nullptr;
TInputAssistDlg* InputAssistDlg = nullptr;
TPrintingDlg* PrintingDlg = nullptr;

namespace {

// What Qt says while the application object connects to the display, held back
// so that a failure to connect ends in one line of our own instead of an abort.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

// The platform plugin that Qt was asked for and did not find, as its warning names
// it; empty when every plugin tried was found and only the display failed.
QString MissingPlatformPlugin()
{
    static const QRegularExpression notFound(
        R"re(Could not find the Qt platform plugin "([^"]*)")re");
    for (const auto& [type, message] : heldMessages)
        if (const QRegularExpressionMatch match = notFound.match(message); match.hasMatch())
            return match.captured(1);
    return {};
}

void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        const QString plugin = MissingPlatformPlugin();
        QString line;
        if (plugin.isEmpty())
            line =
                "Sorinda: 画面に接続できないため起動できません"
                " (DISPLAY が設定されていないか、その画面が開けません)";
        else if (plugin == "xcb")
            line =
                "Sorinda: X11 用の Qt プラグイン \"xcb\" "
                "がインストールされていないため起動できません"
                " (qt6-qpa-plugins パッケージをインストールしてください)";
        else
            line = QString(
                       "Sorinda: 画面の種類 \"%1\" 用の Qt プラグインがインストールされていないため"
                       "起動できません (QT_QPA_PLATFORM=xcb とすると X11 の画面で起動します。"
                       "Wayland のデスクトップでは XWayland がその画面です)")
                       .arg(plugin);
        std::fputs(qPrintable(line + '\n'), stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    heldMessages.emplace_back(type, message);
}

void ReleaseStartupMessages(QtMessageHandler previous)
{
    qInstallMessageHandler(previous);
    for (const auto& [type, message] : std::exchange(heldMessages, {}))
        qt_message_output(type, QMessageLogContext(), message);
}

// --version and --help print their answer on standard output, with no display
// needed, and give the exit status; nothing when neither is among the arguments.
std::optional<int> AnswerInformationOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("Sorinda " SORINDA_VERSION);
            return EXIT_SUCCESS;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("Sorinda " SORINDA_VERSION
                      ": 学校数学のためのグラフ描画ソフト\n"
                      "使い方: sorinda (ほかの引数は無視します)\n"
                      "  --version  バージョンを表示して終了します\n"
                      "  --help     この説明を表示して終了します\n"
                      "設定ファイルと管理者パスワードの説明: man sorinda");
            return EXIT_SUCCESS;
        }
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<QTranslator> InstallQtTranslation()
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Japanese), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

void SetApplicationIdentity()
{
    QApplication::setApplicationName(ApplicationTitle);
    QGuiApplication::setDesktopFileName("sorinda");
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/sorinda-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

void CreateDialogs()
{
    OptFrm = new TOptFrm();
    PasswordDlg = new TPasswordDlg();
    InputAssistDlg = new TInputAssistDlg();
    PrintingDlg = new TPrintingDlg();
}

int RunApplication(int argc, char** argv)
{
    if (const std::optional<int> status = AnswerInformationOption(argc, argv)) return *status;
    // Beyond those two the program takes no command line: not even the toolkit's
    // own options (-geometry, -style, -reverse, ...) get through.
    int noArguments = argc > 0 ? 1 : 0;
    char* programOnly[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    // X11 unless the user names another platform: in a Wayland session Qt would take its
    // Wayland plugin where installed, while the windows' placement, the keypad and the
    // clipboard are made for X.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartupMessage);
    QApplication application(noArguments, programOnly);
    ReleaseStartupMessages(previous);
    try {
        SetApplicationIdentity();
        const std::unique_ptr<QTranslator> translation = InstallQtTranslation();
        RegisterFontSubstitutes();
        LoadSystemColorsFromPalette();
        const TFocusFrame focusFrame;
        const std::unique_ptr<TMainFrm> mainWindow(MainFrm = new TMainFrm(IniPath()));
        CreateDialogs();
        const std::unique_ptr<TOptFrm> options(OptFrm);
        const std::unique_ptr<TPasswordDlg> password(PasswordDlg);
        const std::unique_ptr<TInputAssistDlg> keypad(InputAssistDlg);
        const std::unique_ptr<TPrintingDlg> printing(PrintingDlg);
        MainFrm->show();
        QApplication::exec();
        // A print the user stopped waiting for may still be inside Qt's print support,
        // which the toolkit's end would delete under it: end without tearing down.
        if (SpoolerStillBusy()) std::_Exit(EXIT_SUCCESS);
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return 0;
}

}  // namespace sorinda
