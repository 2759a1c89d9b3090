#pragma once

#include "platform/qt/qtsocket.h"
#include "tests/support/clientfixture.h"
#include "tests/support/scriptedserver.h"

// Everything the client has sent in answer to what it has handled so far has reached the
// server: what the client queued runs first, then a marker line sent after it arrives. So a test
// sees that nothing was sent without waiting a fixed time.
inline bool allSentArrived(ScriptedServer &server, ClientFixture &client)
{
    QCoreApplication::processEvents();
    return server.waitForAllSent(
        [&client](const QString &line) { client.window->tcpClient().sendLine(line); });
}

// A client connected through a real socket to a scripted server, with the prompt learned.
struct ServerSession
{
    ServerSession()
        : client([](fakes::Services &fx) {
            fx.socketFactory = [] {
                return std::make_unique<platform::QtSocket>();
            };
            fx.settings.values[{QStringLiteral("Client"), QStringLiteral("Use_Timeseal")}] =
                QStringLiteral("False");
        })
    {
        client.mod.gIP = QStringLiteral("127.0.0.1");
        client.mod.gPort = server.port();
        client.window->mnuConnect_Click(1);
        [[maybe_unused]] bool ok = server.waitForClient() && QTest::qWaitFor([this] {
                                       return client.window->tcpClient().state() == 7;
                                   });
        client.mod.gPrompt = QStringLiteral("fics% ");
    }
    // Server text, followed by the prompt.
    void send(const QString &text) { server.send(text.toLatin1() + "fics% "); }
    bool allSent() { return allSentArrived(server, client); }
    // The server starts the session, as after a login; true once the client has answered it.
    bool startSession()
    {
        const QString answer = QStringLiteral("Set Style 12");
        const qsizetype before = server.received().count(answer);
        send(QStringLiteral("\n\r**** Starting FICS session as tester ****\n\r"));
        return QTest::qWaitFor([&] { return server.received().count(answer) > before; });
    }

    ScriptedServer server;
    ClientFixture client;
};
