#pragma once

#include <array>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QStringView>
#include <QWidget>

#include "board/logic/boardlayout.h"
#include "board/logic/boardstate.h"
#include "board/logic/movehighlight.h"

class PieceSets;
struct SharedState;

// The drawn board of a board window: 64 squares inside a 2-pixel sunken border, and the piece
// the user drags floating over them.
//
// Each of the 64 places on the picture remembers what was last painted there: the picture of
// the square without its piece, which boards of one size and colours share (PieceSets), and
// its piece. A layout paints all 64; after that only the squares the caller names are painted
// again, and what was painted reaches the screen when the caller commits it (zUpdate), as one
// repaint of just those squares. Nothing is drawn while nothing changes, and a board keeps no
// picture of its own beside what the window shows.
//
// Squares take their colours from the shared settings and their pieces from the board state
// and the piece list of the layout. A square may carry a frame: the last-move colour (highlight
// -1) or the premove colour (any other non-zero highlight).
//
// The floating piece is a translucent copy of the lifted piece, drawn over the squares without
// changing them, so moving it leaves no trail. Painting a square or committing takes the
// floating piece into the squares where it stands (a drop drawn at full opacity stays until its
// squares are painted again) and ends the float: clear it first (opacity 0) when it must not
// stay.
//
// Points are in board pixels: (0, 0) is the top-left corner of the top-left square, inside the
// border. The mouse is reported in board squares (64 off the board) with its point; what a
// press, move or release means is for move entry to decide.
class BoardPicture : public QWidget
{
    Q_OBJECT
public:
    using SquareSet = BoardState::SquareSet;
    static constexpr int kBorder = boardlayout::kBoardBorder;

    BoardPicture(const SharedState &shared, const PieceSets &sets, const BoardState &state,
                 QWidget *parent = nullptr);

    // Takes the board's place and size from a layout and composes every square plainly.
    void layOut(const boardlayout::Layout &layout);

    // Paints board square sq (0 to 63; others are ignored) off screen: highlight 0 no frame, -1
    // the last-move frame, other values the premove frame; blank leaves its piece out.
    void zDrawSquare(int sq, int highlight = 0, bool blank = false);
    // Shows what was painted since the last commit.
    void zUpdate();
    // Paints the given squares plainly and shows them.
    void zUpdate(SquareSet squares);

    // Moves the last-move frame to the move given in the server's verbose form (see
    // MoveHighlight) and shows it; sideFlag is that of the position after the move.
    void zHighlightMove(QStringView verbose, int sideFlag);
    const MoveHighlight &lastMove() const { return m_lastMove; }
    // A new game: the old frame is no longer remembered (the squares keep what they show).
    void forgetLastMove() { m_lastMove.clear(); }

    // Lifts the picture of the piece on board square sq for dragging (not shown yet).
    void zYankPiece(int sq);
    // Shows the lifted piece centred on a board point with an opacity of 0 (hidden) to 255.
    void zMovePiece(QPointF at, int alpha);
    bool floating() const { return m_dragAlpha > 0 && !m_drag.isNull(); }

    // The screen square (0 to 63, a1 of an unflipped board being 0) under a point, or 64.
    int zGetSqr(QPointF at) const;
    // The top-left corner of a screen square.
    QPoint zGetXY(int screenSquare) const;
    // The board square under a point (through the flip), or 64.
    int squareAt(QPointF at) const;
    // The centre of a board square, in board pixels.
    QPointF centreOf(int sq) const;

    int squarePixels() const { return m_squarePixels; }
    int pieceList() const { return m_pieceList; }
    int pieceSize() const { return m_pieceSize; }
    // The background colour of the piece images in use (RGB).
    QRgb zGetSquareBackGroundColor() const;

    // The squares as painted, without the floating piece (null before the first layout).
    QImage image() const;
    // How many squares have been painted since the picture was made.
    int squaresPainted() const { return m_squaresPainted; }

signals:
    void pressed(int square, QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void moved(int square, QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void released(int square, QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect squareRect(int sq) const;
    QRect boardRect() const;
    QRect floatRect() const;
    void paintSquare(int sq, int highlight, bool blank);
    // Draws what the places within area (board pixels) show, the board's corner at (0, 0).
    void render(QPainter &painter, const QRect &area) const;
    void settleFloat();
    void buildDragImage();

    const SharedState &m_shared;
    const PieceSets &m_sets;
    const BoardState &m_state;
    MoveHighlight m_lastMove;

    int m_squarePixels = 0;
    int m_pieceList = 0;
    int m_pieceSize = 0;
    boardlayout::SquareGeometry m_geometry;
    bool m_laidOut = false;
    std::array<QImage, 12> m_pieces; // the list in use, shared with every board drawing it
    // What a place (a screen square, a1 of an unflipped board being 0) shows.
    struct Look
    {
        QImage square; // shared with every board of the same size and colours
        QImage piece; // null: none
    };
    std::array<Look, 64> m_looks;
    // A floating piece taken into the squares: it shows on the places it covers until they are
    // painted again.
    struct Stamp
    {
        QImage image;
        QPoint at;
        qreal opacity;
        SquareSet places;
    };
    QList<Stamp> m_stamps;
    SquareSet m_dirty = 0; // painted, not yet shown
    QRect m_dirtyRect; // the same for a settled floating piece
    int m_squaresPainted = 0;

    QImage m_drag; // the lifted piece, its background left out
    int m_dragSquare = BoardState::kNoSquare;
    QPoint m_dragAt; // top-left corner, board pixels
    int m_dragAlpha = 0;
};
