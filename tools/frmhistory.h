#pragma once

#include <QTimer>

#include "tools/placeholderwindow.h"

// The game lists window: takes the player handed over in gPendingTopic after it is shown.
class frmHistory : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmHistory(modChess &mod);
    QTimer *tmrHist;
    QString player;

private:
    void takePlayer();
};
