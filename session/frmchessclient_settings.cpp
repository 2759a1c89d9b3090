#include <QAction>
#include <QFile>
#include <QFileInfo>

#include "session/frmchessclient.h"
#include "session/logic/clientkeys.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"

using namespace Qt::StringLiterals;

using textnum::twipsFromPixels;

// ---------------------------------------------------------------------------------------------
// Settings

ClientKeys frmChessClient::clientKeys()
{
    auto tick = [](QAction *action) {
        return ClientKeys::Tick{[action] { return action->isChecked(); },
                                [action](bool on) {
                                    action->setChecked(on);
                                }};
    };
    ClientKeys::Window window;
    window.place = [this] {
        return QRect(twipsFromPixels(x()), twipsFromPixels(y()), outerWidthTwips(),
                     outerHeightTwips());
    };
    window.savedLeft = &savedLeft;
    window.savedTop = &savedTop;
    window.savedWidth = &savedWidth;
    window.savedHeight = &savedHeight;
    window.lastServer = &lastServer;
    window.handle = &handle;
    window.password = &password;
    window.seekGraph = tick(mnuSeekGrf);
    window.autoConnect = tick(mnuAutoCon);
    window.autoLogon = tick(mnuAutoLogon);
    window.useTimeSeal = tick(mnuUseTS);
    window.xpStyle = tick(mnuXP);
    return ClientKeys(m_mod, window, m_platform.protection);
}

void frmChessClient::zGetReg()
{
    clientKeys().read(m_platform.settings);
    emit m_mod.quickCommandsChanged(); // the buttons show the commands just read
    // Said once the window shows, since the window is still being made here.
    if (const QString unread = m_platform.settings.unreadFile(); !unread.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this, unread] {
                m_platform.dialogs.message(
                    u"The settings file "_s + unread
                    + u" is not a regular file. Quorvalent starts with its default settings "
                      u"and does not save them."_s);
            },
            Qt::QueuedConnection);
    }
}

void frmChessClient::zSaveReg()
{
    clientKeys().save(m_platform.settings);
    m_platform.settings.flush();
}

void frmChessClient::zDumpReg()
{
    QFile file(u"regdump.txt"_s);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(clientKeys().dump(m_platform.settings).toUtf8());
    file.close();
    m_platform.opener.openFile(QFileInfo(file).absoluteFilePath());
}
