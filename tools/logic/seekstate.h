#pragma once

#include <QList>

#include "session/logic/records.h"
#include "tools/logic/toolstate.h"

// What the seek graph keeps: the ads of the last "sought" listing.
class SeekState : public ToolState
{
    Q_OBJECT
public:
    using ToolState::ToolState;
    QList<SeekAd> ads;
};
