#pragma once

#include <functional>

#include <QCursor>
#include <QObject>
#include <QPointF>
#include <QString>

#include "board/logic/moveentry.h"

class BoardPicture;
class QTimer;
struct SharedState;

namespace platform {
class Dialogs;
class Sound;
} // namespace platform

// Moves by mouse on a drawn board: takes the board picture's presses, moves and releases to
// move entry and carries out what it answers on the picture (lifting, dragging and putting
// down the piece, square frames, the hover pointer), with the anti-slip timer and the choice
// of a promotion piece or of a piece to drop. What only the board window can do (sending to
// the server, the move list, the command line, the self-check list) goes through its hooks.
//
// The move entry is the board's own, which keeps the board state and play state it reads; the
// window keeps those up to date, and tells about a new position around applying it
// (positionArriving before, positionTaken after), a new game (exitMove) and a game's end
// (gameEnded).
class BoardMouse : public QObject
{
    Q_OBJECT
public:
    // What the board window does for move entry. An empty hook does nothing.
    struct Hooks
    {
        // A move or drop for the server, as its command ("e2-e4", "N@f3").
        std::function<void(const QString &)> send;
        // A move was made on the board: its text, move number and colour, and the squares
        // that changed (already repainted). Off a live game it goes into the move list.
        std::function<void(const EntryEffect &)> moveMade;
        // A put-down is over: the command line takes the focus.
        std::function<void()> focusCommandLine;
        // A put-down while the self-check window is open starts its checklist afresh.
        std::function<void()> resetSelfCheck;
        // Tells the user why a press lifted nothing.
        std::function<void(const QString &)> notice;
    };

    // Opacity of the piece in the hand; a piece put down is drawn opaque.
    static constexpr int kDragAlpha = 128;

    BoardMouse(BoardPicture &picture, MoveEntry &entry, const SharedState &shared,
               platform::Dialogs &dialogs, platform::Sound &sound, Hooks hooks,
               QObject *parent = nullptr);
    ~BoardMouse() override;

    // Before a new position is applied: the floating piece is taken off the board.
    void positionArriving();
    // After it was applied and drawn: a stored premove is played (or kept, or dropped), and a
    // piece still in the hand floats again at the last mouse point.
    void positionTaken();
    // A new game took the board: any lift or held release ends and the float is taken off.
    void exitMove();
    // The game has ended: a stored premove is forgotten and its frames go.
    void gameEnded();
    // The board was laid out and drawn afresh.
    void relaid();

    const MoveEntry &entry() const { return m_entry; }
    QTimer *tmrSlip() const { return m_slip; }
    // The hover pointers: a piece that may move now, one that may be premoved.
    const QCursor &moveCursor() const { return m_moveCursor; }
    const QCursor &premoveCursor() const { return m_premoveCursor; }

private:
    void pressed(int square, QPointF at, Qt::MouseButton button);
    void moved(int square, QPointF at, Qt::MouseButtons buttons);
    void released(int square, QPointF at, Qt::MouseButton button);
    void slipElapsed();

    // Carries out effects in order and shows what was painted; a promotion or drop question
    // is asked afterwards, from the event loop, never inside a mouse or position handler.
    void apply(const MoveEntry::Effects &effects);
    void askPromotion();
    void askDrop();
    // One beep for a column and one for a row off the board, as a point off the squares gives.
    void beepOffBoard(QPointF at);
    void showCursor(int mode);
    int m_cursorMode = 0; // the pointer shown: -1 may move, 1 may premove, 0 normal

    BoardPicture &m_picture;
    const SharedState &m_shared;
    platform::Dialogs &m_dialogs;
    platform::Sound &m_sound;
    Hooks m_hooks;
    MoveEntry &m_entry;
    QTimer *m_slip;
    QPointF m_mouse; // the last point the mouse was seen at, board pixels
    QCursor m_moveCursor;
    QCursor m_premoveCursor;
};
