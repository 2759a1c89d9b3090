#pragma once

#include <QTimer>

#include "tools/placeholderwindow.h"

// The help panel: takes the topic handed over in gPendingTopic after it is shown.
class frmChessHelp : public PlaceholderWindow
{
    Q_OBJECT
public:
    explicit frmChessHelp(modChess &mod);
    QTimer *tmrHelp;
    QString topic;
    // The shared colours and font again: the text on the console background in the main colour.
    void applyStyle();

private:
    void takeTopic();
};
