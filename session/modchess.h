#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/services.h"
#include "session/logic/sharedstate.h"

class frmChessClient;
class frmChessBoard;

// The shared state of one run and the procedures every window uses: the registry of open
// windows in load order, sounds, sending, typed commands, new boards and chat windows, waits.
class modChess : public QObject, public SharedState
{
    Q_OBJECT
public:
    explicit modChess(platform::Services &platform, QObject *parent = nullptr);

    platform::Services &platform() const { return m_platform; }

    // The main window, set by its constructor.
    frmChessClient *mainWindow() const;
    void setMainWindow(frmChessClient *main);

    // Every window registers itself when it loads; closed windows drop out by themselves.
    void registerWindow(QWidget *window);
    QList<QWidget *> openWindows() const;
    template<class T>
    QList<T *> windowsOf() const
    {
        QList<T *> found;
        for (const QPointer<QWidget> &w : m_windows) {
            if (T *t = qobject_cast<T *>(w.data()))
                found << t;
        }
        return found;
    }
    template<class T>
    T *firstWindow() const
    {
        const QList<T *> all = windowsOf<T>();
        return all.isEmpty() ? nullptr : all.first();
    }
    // Shows the single window of a kind, creating it when none is open; an open one is only
    // brought forward.
    template<class T>
    T *showTool()
    {
        T *window = firstWindow<T>();
        if (!window) {
            window = new T(*this);
            window->show();
        } else {
            window->show();
            window->raise();
            window->activateWindow();
        }
        return window;
    }

    // Plays the notification of one event: mode 3 plays the wave file, 1 beeps, others are
    // silent; gSoundOn 0 silences all.
    void zPlaySound(const QString &file, int mode);

    // Writes a line to the server; callers check the connection first.
    void zSendLine(const QString &s);
    // Handles one line typed in a command line.
    void zUserCommand(const QString &line);
    // Puts a line at the top of the recall list.
    void zPushHistory(const QString &line);

    frmChessBoard *zNewBoard();
    void zOpenChat();

    // The About box and the help file, shared by the main window and the boards.
    void showAbout();
    void openHelpFile();

    // Waits the given time while the program goes on handling events.
    void zDelay(double seconds);

private:
    platform::Services &m_platform;
    QPointer<frmChessClient> m_main;
    QList<QPointer<QWidget>> m_windows;
};
