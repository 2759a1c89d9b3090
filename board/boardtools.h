#pragma once

#include "board/frmboardcolors.h"
#include "board/frmselfcheck.h"
#include "tools/placeholderwindow.h"

// The single windows every board shares: the colours dialog, the self-check window, and the
// game chooser, a placeholder until it is written.

class frmPGN : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmPGN(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("PGN Games"), QStringLiteral("frmPGN"))
    { }
};
