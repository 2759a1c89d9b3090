#pragma once

#include <QAction>
#include <QApplication>
#include <QWidget>

#include "session/frmchessclient.h"
#include "session/modchess.h"
#include "tests/support/fakes.h"
#include "tests/support/pacedrepaints.h"

// The main window on fake services, connected through the in-memory socket with the prompt
// learned, ready for server text; every window it opened goes with it. Repaints are paced to
// the screen's frames as in the program (unless QUORV_PLAIN_QT turns the pacer off).
struct BenchClient
{
    BenchClient()
        : window(mod)
    {
        window.resize(800, 600);
        window.show();
        window.mnuUseTS->setChecked(false);
        window.mnuConnect_Click(1);
        mod.gPrompt = QStringLiteral("fics% ");
    }
    ~BenchClient()
    {
        for (QWidget *w : mod.openWindows()) {
            if (w != &window)
                delete w;
        }
    }
    BenchClient(const BenchClient &) = delete;
    BenchClient &operator=(const BenchClient &) = delete;

    fakes::Socket &socket() { return *fx.lastSocket; }

    PacedRepaints paced;
    fakes::Services fx;
    modChess mod{fx.services};
    frmChessClient window;
};
