#pragma once

#include "board/frmchessboard.h"
#include "platform/qt/qtdialogs.h"
#include "session/modchess.h"
#include "tests/support/clientfixture.h"

// The main window over the fakes, but with the real dialogs: they run their own event loop as
// in the program, which the fake dialogs never do.
struct RealDialogsClient
{
    frmChessBoard *board() const { return client.mod.windowsOf<frmChessBoard>().value(0); }

    platform::QtDialogs dialogs;
    ClientFixture client{{}, &dialogs};
    modChess &mod = client.mod;
};
