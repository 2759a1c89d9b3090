#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "platform/services.h"

struct SharedState;

// The connection to the chess server: the connect targets of the Connection menu, the
// time-stamp relay's start and stop, the once-a-second look at the socket with its caption texts,
// and the clean-up when the socket errs or the server closes it.
class ServerConnection : public QObject
{
    Q_OBJECT
public:
    // relayPort: the local port the relay listens on.
    ServerConnection(SharedState &state, platform::Services &platform, quint16 relayPort,
                     QObject *parent = nullptr);
    ~ServerConnection() override;

    platform::Socket &socket() const { return *m_socket; }

    // The Connection menu's targets: 0 and 1 the server in the settings, 2 a server the user
    // names, 3 the relay to the server in the settings, 4 the second server. With the relay
    // ticked, 0 goes through the relay and 1 through the relay to the default server. Nothing
    // happens while not closed or while the relay steps of another connect run.
    void connectTo(int index, bool useRelay);
    // Closes the socket and stops the relay; a connect whose relay is starting does not connect.
    void close();
    // A connect whose relay is starting does not connect (the program is ending).
    void cancelPending();
    bool relayRunning() const;
    // Waits for the relay to end by itself, then stops it.
    void stopRelay();
    // The folder the relay program is taken from: where the client is installed, never the
    // current directory (a file planted in the folder the client was started from must not run).
    QString relayDirectory() const { return m_relayDirectory; }
    void setRelayDirectory(const QString &directory) { m_relayDirectory = directory; }
    // The once-a-second look at the socket: a new state shows its caption; Closed first
    // announces closed().
    void tick();
    // Data arrived: a relayed connection now shows the server behind the relay.
    void dataArrived();

    // The caption text for a socket state (0..9).
    static QString stateCaption(int state, const QString &label);

    static QString defaultServerHost() { return QStringLiteral("freechess.org"); }
    static QString secondServerHost() { return QStringLiteral("chessclub.com"); }

    QString serverLabel; // what the caption calls the connection
    QString serverName; // the server behind the relay
    int lastSocketState = 0;

signals:
    void captionChanged(const QString &caption);
    // The relay program is missing: the connection went direct.
    void relayMissing();
    // The socket was seen closed by tick().
    void closed();

private:
    void connectDirect(const QString &host, int port, const QString &label);
    void runRelay(const QString &host, const QString &port);
    void onError(const QString &description);
    void wait(int ms);
    QString relayProgram() const;

    SharedState &m_state;
    platform::Services &m_platform;
    std::unique_ptr<platform::Socket> m_socket;
    std::unique_ptr<platform::Relay> m_relay;
    quint16 m_relayPort;
    QString m_relayDirectory;
    bool m_connecting = false; // the relay steps are running
    bool m_stoppingRelay = false; // waiting for the relay to end
    bool m_connectCancelled = false; // "Close" was chosen during the relay steps
};
