#pragma once

#include <QString>

#include "tools/logic/icsvars.h"
#include "tools/logic/toolstate.h"

// What the server variables editor keeps: the last listing.
class VarsState : public ToolState
{
    Q_OBJECT
public:
    using ToolState::ToolState;
    QString text; // its "=" lines through the "Prompt:" line
    icsvars::Values values; // what the server reported, as the editor read it
};
