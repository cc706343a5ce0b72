// kestrovane: the windowed program. It opens on the main window frmSplitJoin; the windows do
// the rest (ui/forms/), on the Qt backend.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "FailureReason.h"
#include "Forms.h"
#include "Interruption.h"
#include "KestrovaneVersion.h"
#include "QtBackend.h"
#include "QtInterruptions.h"
#include "QtLook.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

const QString HelpOption = QStringLiteral("help");
const QString VersionOption = QStringLiteral("version");
const QString EarlierVersionOption = QStringLiteral("v");

// The options that Qt itself takes off the command line (QGuiApplication, QApplication and the
// X11 platform plugin), so that they pass the check below; the first ones take a value.
const char* const QtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "name", "title", "geometry", "visual",
    "qmljsdebugger",
};
const char* const QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        "Cuts a file into pieces that fit 1.44 MB diskettes, and joins them back, in a window.");
    parser.addOption(QCommandLineOption({QStringLiteral("h"), HelpOption}, QStringLiteral("Displays this help.")));
    // -V as the command line and GNU tools have it; -v, which earlier releases took, still works.
    parser.addOption(QCommandLineOption({QStringLiteral("V"), VersionOption}, QStringLiteral("Displays version information.")));
    QCommandLineOption earlierVersion(EarlierVersionOption);
    earlierVersion.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(earlierVersion);
    // Qt's options are single-dash words ("-platform offscreen"), not clusters of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name : QtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Ends the process once text is on standard output: with 0, or with 1 and the reason when it
// could not be written (a full disk, ">/dev/full"), as kestrovane-cli does.
[[noreturn]] void PrintAndExit(const std::string& text)
{
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kestrovane: cannot write to standard output: %s\n", std::strerror(errno));
        std::exit(ExitFailed);
    }
    std::exit(ExitDone);
}

// GNU's form, as kestrovane-cli --version prints it.
std::string VersionText()
{
    return std::string("kestrovane (Kestrovane) ") + KestrovaneVersion + "\n" + KestrovaneVersionNotice;
}

[[noreturn]] void UsageError(const QString& message)
{
    std::fprintf(stderr, "kestrovane: %s\nTry 'kestrovane --help' for more information.\n", qPrintable(message));
    std::exit(ExitUsage);
}

// The whole command line is checked on a plain QCoreApplication, before the program connects
// to a display, so --help, --version and a wrong option are answered without one. --help and
// --version end the process with 0 (1 when their text cannot be written), a wrong option or an
// argument (the program takes none) with 2.
void CheckCommandLine(int argc, char* argv[])
{
    const QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    DescribeOptions(parser);
    if (!parser.parse(QCoreApplication::arguments()))
        UsageError(parser.errorText());
    if (parser.isSet(HelpOption))
        PrintAndExit(parser.helpText().toStdString());
    if (parser.isSet(VersionOption) || parser.isSet(EarlierVersionOption))
        PrintAndExit(VersionText());
    if (!parser.positionalArguments().isEmpty())
        UsageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName("kestrovane");
    QCoreApplication::setApplicationVersion(KestrovaneVersion);
    CheckCommandLine(argc, argv);

    // The QApplication also sets the C locale from the environment: the size report then uses
    // the user's decimal separator.
    QApplication application(argc, argv);
    // The desktop entry's id: docks and task bars group the window under its icon and name
    // (Wayland's app id; on X11 the entry's StartupWMClass matches the window's class, which Qt
    // takes from the application name).
    QGuiApplication::setDesktopFileName(QStringLiteral(KESTROVANE_APP_ID));
    application.setWindowIcon(QIcon(QtUi::PicturePath(Toolkit::PictureId::WindowIcon)));
    // The program ends by End alone: from the Exit label or the main window's close button.
    QApplication::setQuitOnLastWindowClosed(false);

    int status = 0;
    try {
        const QtUi::QtInterruptions interruptions;  // Ctrl-C during a split: it cleans up, then the end
        QtUi::QtBackend backend;
        Forms forms(backend);
        forms.ShowSplitJoin();
        status = QApplication::exec();
    } catch (const std::exception& failure) {
        // The windows could not be made: why, in the words the windows give every failure, in
        // a box and on standard error for a program started from a terminal.
        const std::string reason = Toolkit::FailureReason(failure);
        std::fprintf(stderr, "kestrovane: %s\n", reason.c_str());
        QMessageBox::critical(nullptr, QtLook::DisplayText(ApplicationTitle), QtLook::DisplayText(reason));
        status = ExitFailed;
    }
    // Ended by Ctrl-C or a request to terminate: the windows are gone, and the program ends by
    // that signal, so that a shell sees what ended it.
    FileLayer::EndByInterruption();
    return status;
}
