#include "session/modchess.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include "board/frmchessboard.h"
#include "session/frmchessclient.h"
#include "session/logic/commandmatch.h"
#include "tools/frmchat.h"
#include "tools/frmchesshelp.h"
#include "tools/frmhistory.h"

modChess::modChess(platform::Services &platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
{ }

frmChessClient *modChess::mainWindow() const
{
    return m_main.data();
}

void modChess::setMainWindow(frmChessClient *main)
{
    m_main = main;
}

void modChess::registerWindow(QWidget *window)
{
    m_windows.removeAll(QPointer<QWidget>());
    m_windows.append(window);
}

QList<QWidget *> modChess::openWindows() const
{
    QList<QWidget *> open;
    for (const QPointer<QWidget> &w : m_windows) {
        if (w)
            open << w.data();
    }
    return open;
}

void modChess::zPlaySound(const QString &file, int mode)
{
    if (gSoundOn == 0)
        return;
    if (mode == 3)
        m_platform.sound.playWave(file);
    else if (mode == 1)
        m_platform.sound.beep();
}

void modChess::zSendLine(const QString &s)
{
    if (m_main)
        m_main->tcpClient().sendLine(s);
}

void modChess::zUserCommand(const QString &line)
{
    QString rest = line;
    if (zMatchCommand(rest, QStringLiteral("help"), 2)) {
        gPendingTopic = rest;
        if (auto *help = firstWindow<frmChessHelp>())
            help->tmrHelp->start();
        else
            showTool<frmChessHelp>();
    } else if (rest = line; zMatchCommand(rest, QStringLiteral("history"), 2)) {
        gPendingTopic = rest.isEmpty() && m_main ? m_main->handle : rest;
        if (auto *history = firstWindow<frmHistory>())
            history->tmrHist->start();
        else
            showTool<frmHistory>();
    } else {
        zSendLine(line);
    }
    gLastSent = line;
    gLastTyped = line;
    if (m_main) {
        if (m_main->login == 0) {
            zPushHistory(line);
            m_main->echoTypedLine(line);
            m_main->txtOld = line;
        }
        m_main->cursorFlag = false;
    }
}

void modChess::zPushHistory(const QString &line)
{
    for (int i = 20; i >= 2; --i)
        gRecall[i] = gRecall[i - 1];
    gRecall[1] = line;
    gRecallPos = 0;
}

frmChessBoard *modChess::zNewBoard()
{
    auto *board = new frmChessBoard(*this);
    board->show();
    return board;
}

void modChess::zOpenChat()
{
    gPendingBuddy = gTellPartner;
    for (frmChat *chat : windowsOf<frmChat>()) {
        if (chat->xBuddy == gPendingBuddy)
            gPendingBuddy.clear();
    }
    auto *chat = new frmChat(*this);
    chat->show();
}

void modChess::showAbout()
{
    m_platform.dialogs.message(QStringLiteral("Quorvalent\nVersion %1.%2%3")
                                   .arg(QUORV_VERSION_MAJOR)
                                   .arg(QUORV_VERSION_MINOR)
                                   .arg(QUORV_VERSION_PATCH),
                               QStringLiteral("About"));
}

void modChess::openHelpFile()
{
    m_platform.opener.openFile(QDir::current().absoluteFilePath(QStringLiteral("Quorvalent.hlp")));
}

void modChess::zDelay(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}
