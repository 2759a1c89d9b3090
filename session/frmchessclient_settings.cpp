/*
 * Reads, saves and dumps the window's stored settings through a ClientKeys object built fresh for
 * each call. clientKeys gives that object pointers to the window's saved fields and get and set
 * pairs for five menu ticks, so reading settings writes straight into those fields and ticks.
 * zGetReg then refreshes the quick-command buttons and queues any notices about settings or
 * password trouble.
 */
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
    // Each pair captures the raw action pointer, so a ClientKeys must not outlive the menus.
    // Setting a tick uses setChecked, which fires toggled but not triggered.
    auto tick = [](QAction *action) {
        return ClientKeys::Tick{[action] { return action->isChecked(); },
                                [action](bool on) {
                                    action->setChecked(on);
                                }};
    };
    ClientKeys::Window window;
    // Position and outer size are reported in twips, with x and y converted from pixels.
    window.place = [this] {
        return QRect(twipsFromPixels(x()), twipsFromPixels(y()), outerWidthTwips(),
                     outerHeightTwips());
    };
    // These fields are read and written in place through the pointers, not copied.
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
    ClientKeys keys = clientKeys();
    keys.read(m_platform.settings);
    emit m_mod.quickCommandsChanged(); // the buttons show the commands just read
    QStringList notices;
    if (const QString trouble = m_platform.settings.trouble(); !trouble.isEmpty())
        notices << trouble;
    // Which notice is given depends on whether the protection reports trouble with its key.
    if (keys.passwordUnopened()) {
        const QString keyTrouble = m_platform.protection.keyTrouble();
        if (keyTrouble.isEmpty()) {
            notices << u"The stored password cannot be used: it does not open with this user's "
                       u"key. It stays stored as it is; a password entered in the Options "
                       u"replaces it."_s;
        } else {
            notices << u"The stored password cannot be used: "_s + keyTrouble
                           + u". It stays stored as it is and opens again once that file is "
                             u"restored; a new password can be stored only after the file is "
                             u"restored or removed."_s;
        }
    }
    // Said once the window shows, since the window is still being made here.
    for (const QString &notice : std::as_const(notices)) {
        // The queued call runs from the event loop, after construction has returned.
        QMetaObject::invokeMethod(
            this, [this, notice] { m_platform.dialogs.message(notice); }, Qt::QueuedConnection);
    }
}

void frmChessClient::zSaveReg()
{
    clientKeys().save(m_platform.settings);
    // Settings are flushed right after saving rather than left for later.
    m_platform.settings.flush();
}

void frmChessClient::zDumpReg()
{
    // The path is relative, so the dump lands in the current working directory.
    QFile file(u"regdump.txt"_s);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(clientKeys().dump(m_platform.settings).toUtf8());
    file.close();
    m_platform.opener.openFile(QFileInfo(file).absoluteFilePath());
}
