#pragma once

#include <array>

#include <QString>

// The user's relation to a game, as a board line gives it, and the two codes the program adds
// beyond the server's range.
namespace relation {
constexpr int kIsolatedPosition = -3; // a position shown on its own, outside any game
constexpr int kObservingExamined = -2; // watching a game that someone examines
constexpr int kOpponentToMove = -1; // playing, the opponent to move
constexpr int kObserving = 0; // watching a game being played
constexpr int kMyMove = 1; // playing, the user to move
constexpr int kExamining = 2; // examining the game
// Every server code lies strictly between -kServerBound and kServerBound.
constexpr int kServerBound = 4;
constexpr int kIdle = -100; // a board without a server game
constexpr int kStoredGame = 100; // a move list asked for by player and game, for no board
} // namespace relation

// One position as a style-12 board line describes it.
struct Style12Rec
{
    // The largest clock a line may set, either way: 9999:59, all a clock label shows. A field
    // beyond it is a field that can't be read.
    static constexpr int kClockLimit = 9999 * 60 + 59;

    QString Board; // 64 characters, a1 first; "-" is an empty square
    int SideFlag = 0; // 0: White to move
    int DoublePushFile = -1;
    bool WhiteShort = false;
    bool WhiteLong = false;
    bool BlackShort = false;
    bool BlackLong = false;
    int Irreversible = 0;
    int GameNumber = 0;
    QString WhiteName;
    QString BlackName;
    int Relation = 0; // relation::k...
    int InitialTime = 0;
    int Increment = 0;
    int WhiteMaterial = 0;
    int BlackMaterial = 0;
    int WhiteClock = 0; // seconds
    int BlackClock = 0;
    int MoveNumber = 0;
    QString VerboseMove;
    QString MoveTime;
    QString PrettyMove;
    bool Flip = false;
    // Whether the side to move's clock runs: 1 or 0 from the field after the flip field, -1 when
    // the line carries no such field (the board then counts as it always has).
    int ClockRunning = -1;
};

// One server move list.
struct MoveListRec
{
    static constexpr int kMoves = 201; // indexes 0 to 200, by move number

    QString Header1;
    QString Header2;
    QString Site;
    QString White;
    QString Black;
    int WhiteElo = 0;
    int BlackElo = 0;
    QString RawDate;
    QString Date;
    QString Time;
    QString Event;
    QString TimeControl;
    float MoveCount = 0;
    std::array<QString, kMoves> WhiteMoves;
    std::array<QString, kMoves> BlackMoves;
    std::array<QString, kMoves> WhiteTimes;
    std::array<QString, kMoves> BlackTimes;
    QString EndLine;
};

// One ad of a "sought" listing.
struct SeekAd
{
    int AdNumber = 0;
    int Rating = 0; // -1: no rating
    QString Player;
    int BaseMinutes = 0;
    int IncSeconds = 0;
    QString Rated;
    QString GameType;
    QString Extra;
    bool Computer = false;
};

// One entry of a history, journal or stored-games listing.
struct GameListRow
{
    std::array<QString, 11> F;
};
