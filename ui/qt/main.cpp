// kestrovane: the windowed program. It opens on the main window frmSplitJoin; the windows do
// the rest (ui/forms/), on the Qt backend.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

#include "Forms.h"
#include "KestrovaneVersion.h"
#include "QtBackend.h"
#include "QtInterruptions.h"

namespace {

void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        "Cuts a file into pieces that fit 1.44 MB diskettes, and joins them back, in a window.");
    parser.addHelpOption();
    parser.addVersionOption();
}

// --help and --version are answered on a plain QCoreApplication, before the program connects
// to a display, so they work without one. Both end the process. Options the parser does not
// know may be Qt's own (-platform, -style, ...): the QApplication takes those off the command
// line first, and CheckCommandLine below refuses what is left.
void AnswerHelpAndVersion(int argc, char* argv[])
{
    const QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet("help"))
        parser.showHelp();
    if (parser.isSet("version"))
        parser.showVersion();
}

// Ends the process with status 1 for an unknown option or an argument: the program takes none.
void CheckCommandLine(const QApplication& application)
{
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(application);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "kestrovane: unexpected argument '%s'; see kestrovane --help\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName("kestrovane");
    QCoreApplication::setApplicationVersion(KestrovaneVersion);
    AnswerHelpAndVersion(argc, argv);

    // The QApplication also sets the C locale from the environment: the size report then uses
    // the user's decimal separator.
    QApplication application(argc, argv);
    CheckCommandLine(application);
    application.setWindowIcon(QIcon(QtUi::PicturePath(Toolkit::PictureId::WindowIcon)));
    // The program ends by End alone: from the Exit label or the main window's close button.
    QApplication::setQuitOnLastWindowClosed(false);

    const QtUi::QtInterruptions interruptions;  // Ctrl-C during a split: it cleans up, then the end
    QtUi::QtBackend backend;
    Forms forms(backend);
    forms.ShowSplitJoin();
    return QApplication::exec();
}
