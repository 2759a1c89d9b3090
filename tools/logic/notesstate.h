#pragma once

#include <array>

#include <QString>

#include "tools/logic/toolstate.h"

// What the notes editor keeps: the notes of the last listing.
class NotesState : public ToolState
{
    Q_OBJECT
public:
    using ToolState::ToolState;
    std::array<QString, 10> notes; // notes 1 to 10
};
