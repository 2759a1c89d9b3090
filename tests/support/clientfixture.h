#pragma once

#include <functional>
#include <memory>

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>

#include "board/frmchessboard.h"
#include "session/frmchessclient.h"
#include "session/modchess.h"
#include "tests/support/fakes.h"
#include "tests/support/pacedrepaints.h"

// One main window over fake services, torn down with every window it opened. Repaints are
// paced to the screen's frames as in the program (unless QUORV_PLAIN_QT turns the pacer off), so
// a test that looks at what a window shows waits for the frame's repaint.
struct ClientFixture
{
    // prepare runs before the window loads, e.g. to fill the settings store. dialogs, when
    // given, stand in for the fake ones (the real dialogs, which run their own event loop).
    explicit ClientFixture(const std::function<void(fakes::Services &)> &prepare = {},
                           platform::Dialogs *dialogs = nullptr)
        : services{fx.settings,
                   fx.protection,
                   fx.sound,
                   dialogs ? *dialogs : fx.dialogs,
                   fx.opener,
                   fx.services.makeSocket,
                   fx.services.makeRelay}
    {
        mod.timings = quickTimings();
        if (prepare)
            prepare(fx);
        window = std::make_unique<frmChessClient>(mod);
        {
            window->show();
            [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(window.get());
        }
    }
    ~ClientFixture()
    {
        for (QWidget *w : mod.openWindows())
            delete w;
        window.reset();
    }
    ClientFixture(const ClientFixture &) = delete;
    ClientFixture &operator=(const ClientFixture &) = delete;

    // Connects directly through the fake socket.
    fakes::Socket &connectFake()
    {
        window->mnuUseTS->setChecked(false);
        window->mnuConnect_Click(1);
        return *fx.lastSocket;
    }
    QString console() const { return window->txtOutput->toPlainText(); }

    // The session's timings with a tenth of the waits that only pace the program (the look at
    // the socket, learning the prompt, starting a relay, laying a board out), so a test does
    // not sit through them. The waits a test's outcome depends on keep the program's durations;
    // a test that is about one of them shortens it itself.
    // The reply timer gives up far later than the program's 5 s: a test whose replies come
    // slowly (under the sanitizers, on a loaded machine) must not see them given up; a test
    // about the timer sets its own.
    static Timings quickTimings()
    {
        Timings t;
        t.replyTimeoutMs = 60000;
        t.socketTickMs /= 10;
        t.promptQuietMs /= 10;
        t.beforeRelayMs /= 10;
        t.relayStartMs /= 10;
        t.boardResizeMs /= 10;
        return t;
    }

    PacedRepaints paced;
    fakes::Services fx;
    platform::Services services;
    modChess mod{services};
    std::unique_ptr<frmChessClient> window;
};
