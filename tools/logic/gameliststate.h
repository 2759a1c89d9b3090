#pragma once

#include <QList>
#include <QString>

#include "session/logic/records.h"
#include "tools/logic/toolstate.h"

// What the game lists window keeps: the last history, journal or stored-games listing.
class GameListState : public ToolState
{
    Q_OBJECT
public:
    using ToolState::ToolState;
    QList<GameListRow> rows; // at most ten
    int kind = 0; // 0 history, 1 journal, 2 stored
    QString player; // as the server spells the name in the listing's header
    QString caption; // the header's words and the player, e.g. "History for Alpha"
    // What the server said instead of a listing, with its line breaks ("There is no player
    // matching the name zzz.\r\n"); empty for a listing, also an empty one.
    QString notice;
};
