// kestrovane: the windowed program. It opens on the main window frmSplitJoin; the windows do
// the rest (ui/forms/), on the Qt backend.
#include <QApplication>
#include <QIcon>

#include "Forms.h"
#include "QtBackend.h"

int main(int argc, char* argv[])
{
    // The QApplication also sets the C locale from the environment: the size report then uses
    // the user's decimal separator.
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QtBackend::PicturePath(Toolkit::PictureId::WindowIcon)));
    // The program ends by End alone: from the Exit label or the main window's close button.
    QApplication::setQuitOnLastWindowClosed(false);

    QtBackend::QtToolkit toolkit;
    Forms forms(toolkit);
    forms.ShowSplitJoin();
    return QApplication::exec();
}
