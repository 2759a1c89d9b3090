#pragma once

#include <QString>

#include "tools/logic/toolstate.h"

// What the server variables editor keeps: the last listing.
class VarsState : public ToolState
{
    Q_OBJECT
public:
    using ToolState::ToolState;
    QString text; // its "=" lines through the "Prompt:" line
};
