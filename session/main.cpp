#include <QApplication>

#include "platform/qt/qtservices.h"
#include "session/frmchessclient.h"
#include "session/modchess.h"
#include "widgets/framepacer.h"
#include "widgets/plainqt.h"

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Quorvalent"_s);
    QApplication::setOrganizationName(u"Quorvalent"_s);
    QApplication::setApplicationVersion(
        u"%1.%2.%3"_s.arg(QUORV_VERSION_MAJOR).arg(QUORV_VERSION_MINOR).arg(QUORV_VERSION_PATCH));

    // Windows repaint at most once per screen frame, however fast the server's text comes.
    FramePacer pacer;
    if (!plainQt())
        app.installEventFilter(&pacer);

    platform::QtServices services;
    modChess mod(services.services());
    frmChessClient main(mod);
    main.show();
    // The program ends when the main window has closed, whatever else is still open.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&main, &frmChessClient::shutDown, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
