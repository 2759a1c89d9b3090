#pragma once

#include "tools/frmmatch.h"
#include "tools/frmseek.h"
#include "tools/placeholderwindow.h"

// Tool windows that open as placeholders until they are written.

class frmICSVars : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmICSVars(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Variables"), QStringLiteral("frmICSVars"))
    { }
};

class frmNotes : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmNotes(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Notes"), QStringLiteral("frmNotes"))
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
