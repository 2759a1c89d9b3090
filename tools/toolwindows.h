#pragma once

#include "session/modchess.h"
#include "tools/frmoptions.h"
#include "tools/placeholderwindow.h"

// Tool windows that open as placeholders until they are written.

class frmSeek : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmSeek(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Seek Graph"), QStringLiteral("frmSeek"))
    { }
    // The chart's colours again: black on white when the settings choose white, else the
    // console's colours.
    void zRestyle()
    {
        if (m_mod.gSeekColor != 0)
            styleNote(0xFFFFFF, 0);
        else
            styleNote(m_mod.gColorBackground, m_mod.gColorMain);
    }
};

class frmMatch : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmMatch(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Match"), QStringLiteral("frmMatch"))
    { }
};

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

class frmExamine : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmExamine(modChess &mod)
        : PlaceholderWindow(mod, QStringLiteral("Examine"), QStringLiteral("frmExamine"))
    { }
    int frmCBid = 0; // id of the board that opened it
};
