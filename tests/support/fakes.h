#pragma once

#include <deque>
#include <functional>
#include <optional>

#include <QMap>
#include <QPair>
#include <QStringList>

#include "platform/services.h"

namespace fakes {

// Settings held in memory; records the order of saves.
class SettingsStore : public platform::SettingsStore
{
public:
    QString get(const QString &section, const QString &key, const QString &fallback) const override;
    bool contains(const QString &section, const QString &key) const override;
    void save(const QString &section, const QString &key, const QString &value) override;
    QString trouble() const override { return troubleText; }

    QMap<QPair<QString, QString>, QString> values;
    QStringList saveOrder; // "Section/Key"
    QString troubleText; // what the store cannot use, as the real one says it
};

// Reversible: marks the text and reverses it. failing makes every call fail; opensNothing only
// the opening, as for a value sealed with another key.
class DataProtection : public platform::DataProtection
{
public:
    QString protect(const QString &clear) override;
    std::optional<QString> unprotect(const QString &marked) override;
    QString keyTrouble() const override { return keyTroubleText; }
    bool failing = false;
    bool opensNothing = false;
    QString keyTroubleText; // what keeps the key from being used, as the real one says it
};

// Records "<beep>" or the wave file's name.
class Sound : public platform::Sound
{
public:
    void playWave(const QString &fileName) override { played << fileName; }
    void beep() override { played << QStringLiteral("<beep>"); }
    QStringList played;
};

// Answers from scripted queues (empty queue: cancel / No); records every text shown.
class Dialogs : public platform::Dialogs
{
public:
    void message(const QString &text, const QString &title) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &defaultText) override;
    bool confirm(const QString &text, const QString &title) override;
    Answer question(const QString &text, const QString &title, bool withCancel) override;
    QString openFileName(const QString &title, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &dir, const QString &filter) override;
    std::optional<int> color(int initialBgr) override;
    std::optional<int> choose(const QString &prompt, const QString &title,
                              const QStringList &items) override;

    QStringList messages;
    QStringList prompts; // input, question, file and choice prompts in order
    QStringList fileDirs; // where each file dialog started
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<Answer> questionAnswers; // also answers confirm: Yes is OK
    std::deque<QString> fileAnswers;
    // What the user does while a file dialog is open, before it answers (once).
    std::function<void()> whileFileDialogOpen;
    std::deque<std::optional<int>> colorAnswers;
    std::deque<std::optional<int>> chooseAnswers;
};

class Opener : public platform::Opener
{
public:
    bool openFile(const QString &path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

// A socket in memory: connect succeeds at once (or fails), sent lines are recorded.
class Socket : public platform::Socket
{
    Q_OBJECT
public:
    void connectToHost(const QString &host, quint16 port) override;
    void close() override;
    void sendLine(const QString &text) override { sent << text; }
    int state() const override { return m_state; }

    // Test side: deliver server text, or end the connection from the server.
    void serverSends(const QByteArray &data) { emit dataArrival(data); }
    void serverCloses();

    QStringList sent;
    QStringList connects; // "host:port"
    bool refuse = false;

private:
    int m_state = Closed;
};

class Relay : public platform::Relay
{
    Q_OBJECT
public:
    bool start(const QString &program, const QStringList &arguments) override;
    bool isRunning() const override { return running; }
    void terminate() override;
    // The relay ends by itself after ms milliseconds (as when its connection closes).
    void endLater(int ms);
    // When not negative, each start ends by itself this long after it (0: a program that exits
    // at once).
    int endsAfterStartMs = -1;
    QString program;
    QStringList arguments;
    bool running = false;
    int starts = 0;
    int terminates = 0;
};

// All fakes together, handing out the in-memory socket and relay.
struct Services
{
    Services();
    SettingsStore settings;
    DataProtection protection;
    Sound sound;
    Dialogs dialogs;
    Opener opener;
    Socket *lastSocket = nullptr;
    Relay *lastRelay = nullptr;
    // The real socket (a TCP connection to a scripted server) can be asked for instead.
    std::function<std::unique_ptr<platform::Socket>()> socketFactory;
    std::function<std::unique_ptr<platform::Relay>()> relayFactory;
    platform::Services services;
};

} // namespace fakes
