#pragma once

#include "tools/placeholderwindow.h"

// A chat window with one partner (a handle or a channel number).
class frmChat : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmChat(modChess &mod);
    QString xBuddy;
    bool xBuddyKnown = false; // a tell from xBuddy has confirmed the handle

    // Appends a line to the chat log in a colour (blue-green-red).
    void zWrite(const QString &text, int bgrColor);
    QString log;
    // The shared colours and font again: the log on the console background in the tell colour.
    void applyStyle();
};
