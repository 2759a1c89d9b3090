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

// One main window over fake services, torn down with every window it opened.
struct ClientFixture
{
    // prepare runs before the window loads, e.g. to fill the settings store.
    explicit ClientFixture(const std::function<void(fakes::Services &)> &prepare = {})
    {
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

    fakes::Services fx;
    modChess mod{fx.services};
    std::unique_ptr<frmChessClient> window;
};
