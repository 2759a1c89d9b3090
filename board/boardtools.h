#pragma once

#include "board/frmpgn.h"
#include "tools/placeholderwindow.h"

// The single windows every board shares, as placeholders until they are written.

class frmBoardColors : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmBoardColors(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Board Colors"), QStringLiteral("frmBoardColors"))
    { }
};

class frmSelfCheck : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmSelfCheck(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Self Check"), QStringLiteral("frmSelfCheck"))
    { }
    // A move was put down on a board: the checklist starts afresh (the placeholder has none).
    void zReset() { }
};
