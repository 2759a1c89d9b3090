#pragma once

#include "tools/placeholderwindow.h"

// A chat window with one partner (a handle or a channel number).
class frmChat : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmChat(modChess &mod);
    QString xBuddy;
};
