#pragma once

#include <QString>
#include <QStringList>

#include "tools/logic/toolstate.h"

// What the help panel keeps: the last help page.
class HelpState : public ToolState
{
    Q_OBJECT
public:
    using ToolState::ToolState;
    QStringList lines; // each line with its line break
    int blocks = 0; // blocks received of the page under way
    QString received; // "Received Blk n" while a page comes in blocks
};
