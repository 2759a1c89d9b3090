#pragma once

#include <array>
#include <vector>

#include <QPoint>
#include <QString>
#include <Qt>

#include "board/logic/boardstate.h"
#include "board/logic/makemove.h"

struct SharedState;

// One thing the board window does in answer to an event of move entry, in the order given.
struct EntryEffect
{
    enum Kind
    {
        // The piece (code in piece) on square is lifted: repaint the square without it, framed as
        // value says (-1 move colour, 1 premove colour), and let the piece float at the pointer.
        Lift,
        // The floating piece follows the pointer.
        Follow,
        // The floating piece comes to rest on square (kNoSquare: off the board, it vanishes).
        // The squares concerned are repainted by the effects that follow.
        PutDown,
        // Repaint square from the board: highlight 0 plain, -1 move frame, 1 premove frame.
        Paint,
        // The pointer over the board: value -1 the piece may move, 1 it may be premoved, 0 the
        // default pointer.
        Cursor,
        // (Re)start the anti-slip wait of value milliseconds, then call slipTimerElapsed().
        StartSlipTimer,
        StopSlipTimer,
        // Ask which piece the pawn moving from square to to becomes; answer with
        // promotionChosen().
        AskPromotion,
        // Pop up the drop menu at the pointer (items from dropMenu(); answer with dropChosen()).
        ShowDropMenu,
        // A move from square to to was made on the board: text is its move text, squares the
        // squares that changed; moveNumber and colour (0 White, 1 Black) name the half-move.
        // Off a live game the window enters it in the move list (and lights the list's cell
        // while reviewing a stored game).
        MoveMade,
        // text goes to the server.
        Send,
        // The put-down is over: focus to the board's command line and, while the self-check
        // window is open, its checklist starts afresh.
        FocusCommandLine,
        ResetSelfCheck,
        // Nothing was lifted, for a reason the user is told in text: a live game's piece
        // pressed while an earlier position of the game is on view.
        Notice,
    };

    Kind kind = Paint;
    int square = BoardState::kNoSquare;
    int to = BoardState::kNoSquare;
    int value = 0;
    int piece = 0;
    QString text;
    BoardState::SquareSet squares = 0;
    int moveNumber = 0;
    int colour = 0;
};

// One item of the drop menu: "Knight 2" enabled, or "Knight" disabled when none is in hand.
struct DropMenuItem
{
    QString caption;
    bool enabled = false;
    int pieceType = 0; // 2 queen .. 6 pawn
};

// The screen square under a point of the board picture, and how many beeps a point off the
// board gives (one for a column, one for a row outside the board).
struct ScreenHit
{
    int square = BoardState::kNoSquare;
    int beeps = 0;
};

// Move entry by mouse on one board, without widgets: the window turns mouse events into board
// squares (kNoSquare off the board) and carries out the effects returned.
//
// In drag mode a piece is pressed, dragged and released on its target; a release can be held
// back by the anti-slip delay, during which a new release still changes the target (the
// longest setting waits for a right click). In click-click mode a first click lifts the piece
// and a second left click puts it down. In a live game, while the opponent is to move, the
// user may lift his own piece to store one premove, which is played when it is his move.
class MoveEntry
{
public:
    using Effects = std::vector<EntryEffect>;

    static constexpr int kWaitForRightClick = 60000; // the longest anti-slip setting

    MoveEntry(BoardState &state, PlayState &play, const SharedState &shared);

    // The anti-slip delay in milliseconds for a setting index 0..11; 0 for none.
    static int antiSlipDelay(int index);
    static ScreenHit zGetSqr(double x, double y, int squarePixels);
    // The top-left corner of a screen square.
    static QPoint zGetXY(int square, int squarePixels);

    // -1 the piece on a board square may move now, 1 it may be premoved, 0 neither.
    int zMoveOK(int sq) const;
    // What a press on a piece that could move, but for the earlier position on view of a live
    // game, tells the user.
    static QString olderPositionNotice();

    Effects press(int sq, Qt::MouseButton button);
    Effects move(int sq, Qt::MouseButtons buttons);
    Effects release(int sq, Qt::MouseButton button);
    Effects slipTimerElapsed();
    // The answer to AskPromotion: 2 queen .. 5 knight; anything else (the menu closed without
    // a choice) cancels the move.
    Effects promotionChosen(int pieceType);
    // The captions and enabling of the drop menu for the side to move.
    std::array<DropMenuItem, 5> dropMenu() const;
    // The drop menu's choice: sends the drop on the square the menu was opened on.
    Effects dropChosen(int pieceType);

    // The board has taken a new position: a stored premove is played when it is the user's
    // move and the piece is still his, kept while the opponent is still to move, and dropped
    // otherwise. A piece in the hand whose square still holds it is shown lifted again.
    Effects positionUpdated();
    // A new game took the board: any lift or held release ends.
    Effects exitMove();
    // The game has ended: a stored premove is forgotten.
    Effects gameEnded();
    // The whole board was drawn afresh (a new layout): a stored premove's squares get their
    // frames back and a lifted piece's square shows lifted again.
    Effects redrawn();

    bool dragging() const { return m_dragging; }
    bool fromArmed() const { return m_fromArmed; }
    int fromSquare() const { return m_fromSquare; }
    int liftedFrom() const { return m_liftedFrom; }
    int premoveMode() const { return m_premoveMode; }
    bool premovePending() const { return m_premovePending; }
    int premoveFrom() const { return m_premoveFrom; }
    int premoveTo() const { return m_premoveTo; }
    bool awaitingPromotion() const { return m_awaitingPromotion; }
    bool releaseHeld() const { return m_slipHeld; }

private:
    bool dragMode() const;
    // zMoveOK as it would be with or without the newest position of a live game on view.
    int permission(int sq, bool newestOnView) const;
    // How a square looks at rest: framed while it belongs to the stored premove.
    int restingHighlight(int sq) const;
    void paint(Effects &fx, int sq, int highlight) const;
    void zMouseUp(Effects &fx, int sq);
    void zSqFinish(Effects &fx, int sq);
    void finishPremove(Effects &fx, int sq);
    void takePremove(Effects &fx);
    void finishMove(Effects &fx, int to, int promoteTo);
    void cancel(Effects &fx, int to);
    void stopSlip(Effects &fx);

    BoardState &m_state;
    PlayState &m_play;
    const SharedState &m_shared;

    bool m_dragging = false;
    bool m_fromArmed = false;
    int m_fromSquare = BoardState::kNoSquare;
    int m_toSquare = BoardState::kNoSquare;
    int m_liftedFrom = BoardState::kNoSquare;
    int m_liftedPiece = 0; // the piece in the hand, and the frame its square shows
    int m_liftFrame = 0;
    int m_premoveMode = 0;
    bool m_premovePending = false;
    int m_premoveFrom = BoardState::kNoSquare;
    int m_premoveTo = BoardState::kNoSquare;
    bool m_slipHeld = false; // a release waits for the anti-slip delay or a right click
    bool m_slipTimerRunning = false;
    int m_slipSquare = BoardState::kNoSquare;
    bool m_awaitingPromotion = false;
    int m_promotionTo = BoardState::kNoSquare;
    int m_dropSquare = BoardState::kNoSquare;
};
