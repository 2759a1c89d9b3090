#pragma once

#include <array>
#include <bitset>
#include <vector>

#include <QString>
#include <QStringView>

#include "board/logic/pieces.h"
#include "session/logic/records.h"

// What one board holds of its game: the squares, the side to move, one stored position per ply,
// the move texts, and the board's copy of the last board line from the server. The board window
// owns one and paints what it reports as changed.
class BoardState
{
public:
    // A set of squares, bit i for square i.
    using SquareSet = quint64;
    static constexpr SquareSet kAllSquares = ~SquareSet(0);

    static constexpr int kNoSquare = pieces::kInHand; // 64: off the board, or the hand
    static constexpr int kFiller = 127; // "not drawn yet": a set-up finds every square changed
    static constexpr int kLastMove = 200; // move texts are kept for move numbers 0 to 200
    static constexpr int kLastPly = 2 * kLastMove; // the position after Black's 200th move

    BoardState();

    // The built-in board line of the initial position.
    static QString initialLine();

    // Squares 0 to 63, and 64 for the piece in hand. Other numbers read 0 and write nothing.
    const pieces::BoardArray &board() const { return m_board; }
    int pieceAt(int sq) const;
    void setPiece(int sq, int code);

    // Board square to screen square: itself, or mirrored while Black is at the bottom.
    // Anything off the board maps to kNoSquare, never to a square.
    int squareMap(int sq) const;

    // Board, SideFlag and Flip of boardRec from a line with at least 31 blank-ended fields
    // (the built-in line has more); false, with boardRec unchanged, for any other line.
    bool zStyle12(QStringView p);
    // Takes a parsed server position: boardRec and the game number shown.
    void zGS(const Style12Rec &rec);
    // The board offers "Un" while examining, observing an examined game, or observing.
    bool offersUn() const;
    // The user plays the game shown, whichever side is to move.
    bool userPlays() const;
    QString xMyRel() const { return QString::number(boardRec.Relation); }
    int xGameNum() const { return boardRec.GameNumber; }
    // "White - Black    [initial increment]".
    QString gameTitle() const;
    // 2 x MoveNumber, plus 1 with Black to move; the position's ply is this code - 2.
    int plyCode() const;

    // Sets the squares from boardRec's Board text; returns the squares that changed. Missing
    // characters are empty squares, characters past the 64th are not read.
    SquareSet takeBoardFromRecord();

    // Sets the board up from a board line (its squares and Flip, keeping boardRec's SideFlag):
    // every square counts as changed, the local bookkeeping starts afresh at move 1, and the
    // position becomes ply 0. The piece in hand stays.
    void zSetupFromLine(QStringView line);

    // The position store: plies 0 to kLastPly. Out-of-range plies store and load nothing.
    bool zStorePos(int ply);
    // Whether a ply was stored since the store was last forgotten: only those belong to the
    // game shown, the others may hold positions of an earlier game.
    bool hasPos(int ply) const;
    // A new game: no stored ply counts any more.
    void forgetPositions();
    // Loads a stored ply: every square when thorough, else the squares that differ; returns
    // the squares it set.
    SquareSet zGetPos(int ply, bool thorough);
    // The live position, parked apart from every ply while a move list is replayed over it.
    void parkLive();
    // Puts the parked position back: every square when thorough, else the squares that differ;
    // returns the squares it set.
    SquareSet restoreParked(bool thorough = true);
    // The parked live position: the newest the server sent.
    const pieces::BoardArray &parkedBoard() const { return m_parked; }
    // The ply of the position on a local board.
    int zDevMove() const;

    // Move texts by move number and colour (0 White, 1 Black). Out of range: "" and refused.
    QString moveText(int move, int colour) const;
    bool setMoveText(int move, int colour, const QString &text);
    void clearMoveTexts();

    // Whether a side (+1 White, -1 Black) has castled on the local board.
    bool castled(int side) const;
    void setCastled(int side, bool value);

    int gameIndex = 0; // server game number shown; 0 when none
    int id = 0; // identity, set by the window when it loads
    Style12Rec boardRec; // the last position record
    MoveListRec movesRec; // the last server move list loaded
    QString startLine; // the board line every set-up starts from
    int sideToMove = 1; // +1 White, -1 Black
    int currentMove = 1; // number of the move to be played next
    bool flipped = false; // Black at the bottom
    bool movesAhead = false; // the stored moves go on beyond the position on view
    int deviationPly = 0; // ply of the first local move off the stored line; -1 after a set-up

private:
    pieces::BoardArray m_board{};
    int m_inHand = 0;
    std::vector<pieces::BoardArray> m_positions; // up to the last ply stored
    std::bitset<kLastPly + 1> m_stored;
    pieces::BoardArray m_parked{};
    std::array<std::array<QString, 2>, kLastMove + 1> m_moveTexts;
    bool m_whiteCastled = false;
    bool m_blackCastled = false;
};
