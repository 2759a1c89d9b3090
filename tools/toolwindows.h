#pragma once

#include "tools/frmicsvars.h"
#include "tools/frmnotes.h"
#include "tools/placeholderwindow.h"

// Tool windows that open as placeholders until they are written.

class frmSeek : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmSeek(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Seek Graph"), QStringLiteral("frmSeek"))
    { }
};

class frmMatch : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmMatch(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Match"), QStringLiteral("frmMatch"))
    { }
};

class frmOptions : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmOptions(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Options"), QStringLiteral("frmOptions"))
    { }
};

class frmExamine : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmExamine(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Examine"), QStringLiteral("frmExamine"))
    { }
    int frmCBid = 0; // id of the board that opened it
};
