/*
 * Draws the board as 64 cached square pictures, one per screen place, each a coloured tile with an
 * optional frame and the piece on it, and paints only what changed. Painting a square and
 * committing it with zUpdate are separate steps: squares gather in a dirty set and one update
 * request covers them all. A floating piece (the one in the hand) is drawn on top at its own
 * opacity; any square paint or commit first settles it into a stamp that stays until the squares
 * under it are painted again. Mouse events are passed on with board-pixel points and the board
 * square under them.
 */
#include "board/boardpicture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

#include "board/logic/piecelists.h"
#include "board/piecesets.h"
#include "session/logic/sharedstate.h"
#include "session/logic/textnum.h"
#include "widgets/bgrcolor.h"

using namespace Qt::StringLiterals;

namespace {

// One bit per screen place or board square, 0 to 63.
BoardPicture::SquareSet bitOf(int sq)
{
    return BoardPicture::SquareSet(1) << sq;
}

} // namespace

BoardPicture::BoardPicture(const SharedState &shared, const PieceSets &sets,
                           const BoardState &state, QWidget *parent)
    : QWidget(parent)
    , m_shared(shared)
    , m_sets(sets)
    , m_state(state)
{
    setObjectName(u"picChess"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void BoardPicture::layOut(const boardlayout::Layout &layout)
{
    // Kept at least 1 so later divisions by the square size cannot divide by zero.
    m_squarePixels = std::max(layout.squarePixels, 1);
    m_pieceList = layout.pieceList;
    m_pieceSize = piecelists::imageSize(m_pieceList);
    m_geometry = boardlayout::squareGeometry(m_squarePixels, m_pieceSize);
    for (int i = 0; i < piecelists::kImagesPerList; ++i)
        m_pieces[i] = m_sets.paintImage(m_pieceList, i + 1);

    // Every square afresh.
    m_laidOut = true;
    // Stamps are cleared before repainting, since their pixel positions belong to the old size.
    m_stamps.clear();
    for (int sq = 0; sq < 64; ++sq)
        paintSquare(sq, 0, false);
    // The whole widget is repainted by update() below, so the dirty squares and rectangle gathered
    // by the paints above are dropped.
    m_dirty = 0;
    m_dirtyRect = QRect();

    // A floating piece is taken off the new board; its picture is made again in the new size.
    m_dragAlpha = 0;
    if (!m_drag.isNull())
        buildDragImage();

    setGeometry(layout.picChess);
    if (parentWidget())
        raise();
    update();
}

QRect BoardPicture::squareRect(int sq) const
{
    // The board square is turned into a screen place before its pixel corner is taken, so a
    // flipped board lands on the right spot.
    return QRect(zGetXY(m_state.squareMap(sq)), QSize(m_squarePixels, m_squarePixels));
}

QRect BoardPicture::boardRect() const
{
    return m_laidOut ? QRect(0, 0, 8 * m_squarePixels, 8 * m_squarePixels) : QRect();
}

void BoardPicture::paintSquare(int sq, int highlight, bool blank)
{
    // a1 is dark; the colour belongs to the board square, so a flipped board keeps it.
    const bool light = (pieces::rankOf(sq) + pieces::fileOf(sq)) % 2 == 1;
    const QColor colour = colorOf(light ? m_shared.gColorWhite : m_shared.gColorBlack);
    const QColor frame =
        highlight == 0 ? QColor()
                       : colorOf(highlight == -1 ? m_shared.gColorMove : m_shared.gColorPreMove);
    const int place = m_state.squareMap(sq);
    // Looks are kept by screen place, not by board square, which is what render walks.
    Look &look = m_looks[size_t(place)];
    look.square = m_sets.squareTile(m_squarePixels, m_pieceSize, colour, frame);
    const int index = blank ? 0 : piecelists::imageIndex(m_state.pieceAt(sq));
    look.piece = index > 0 ? m_pieces[size_t(index - 1)] : QImage();
    // What a settled floating piece left there is painted over.
    for (Stamp &stamp : m_stamps)
        stamp.places &= ~bitOf(place);
    m_stamps.removeIf([](const Stamp &stamp) { return stamp.places == 0; });
    ++m_squaresPainted;
}

void BoardPicture::render(QPainter &painter, const QRect &area) const
{
    const QPoint offset(m_geometry.pieceOffset, m_geometry.pieceOffset);
    for (int place = 0; place < 64; ++place) {
        const QRect square(zGetXY(place), QSize(m_squarePixels, m_squarePixels));
        const QRect shown = square & area;
        if (shown.isEmpty())
            continue;
        const Look &look = m_looks[size_t(place)];
        painter.drawImage(shown.topLeft(), look.square, shown.translated(-square.topLeft()));
        if (!look.piece.isNull()) {
            // A piece larger than the square is cut off at its edges.
            painter.setClipRect(shown);
            painter.drawImage(square.topLeft() + offset, look.piece);
            painter.setClipping(false);
        }
    }
    for (const Stamp &stamp : m_stamps) {
        painter.setOpacity(stamp.opacity);
        // Each loop step clears the lowest bit, so the loop visits every place the stamp still
        // covers.
        for (SquareSet left = stamp.places; left != 0; left &= left - 1) {
            const QRect square(zGetXY(std::countr_zero(left)),
                               QSize(m_squarePixels, m_squarePixels));
            if (!(square & area).isEmpty()) {
                painter.setClipRect(square & area);
                // The whole stamp image is drawn at its own point, clipped to one square at a
                // time, so the parts over repainted squares stay hidden.
                painter.drawImage(stamp.at, stamp.image);
            }
        }
        painter.setClipping(false);
        painter.setOpacity(1);
    }
}

QImage BoardPicture::image() const
{
    const QRect board = boardRect();
    if (board.isEmpty())
        return QImage();
    QImage picture(board.size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    // Stamps are drawn but not the floating piece, and no frame around the board.
    render(painter, board);
    return picture;
}

void BoardPicture::zDrawSquare(int sq, int highlight, bool blank)
{
    if (!pieces::onBoard(sq) || !m_laidOut)
        return;
    settleFloat();
    paintSquare(sq, highlight, blank);
    m_dirty |= bitOf(sq);
}

void BoardPicture::zUpdate()
{
    settleFloat();
    // One request for all of it: each request is a walk through the window's dirty regions.
    QRegion changed;
    // Example: dirty squares e2 and e4 give two rectangles, not one covering e3 between them.
    for (SquareSet left = m_dirty; left != 0; left &= left - 1)
        changed += squareRect(std::countr_zero(left));
    if (m_dirtyRect.isValid())
        changed += m_dirtyRect;
    // Rectangles are in board pixels; the widget has a kBorder frame around the board, hence the
    // shift.
    if (!changed.isEmpty())
        update(changed.translated(kBorder, kBorder));
    m_dirty = 0;
    m_dirtyRect = QRect();
}

void BoardPicture::zUpdate(SquareSet squares)
{
    if (squares != 0 && m_laidOut) {
        settleFloat();
        for (SquareSet left = squares; left != 0; left &= left - 1)
            paintSquare(std::countr_zero(left), 0, false);
        m_dirty |= squares;
    }
    zUpdate();
}

void BoardPicture::zHighlightMove(QStringView verbose, int sideFlag)
{
    const MoveHighlight::Repaint r = m_lastMove.zHighlightMove(verbose, sideFlag);
    if (m_laidOut) {
        settleFloat();
        // Plain squares come first and framed ones after, so a square in both sets ends framed.
        for (SquareSet left = r.plain; left != 0; left &= left - 1)
            paintSquare(std::countr_zero(left), 0, false);
        for (SquareSet left = r.framed; left != 0; left &= left - 1)
            paintSquare(std::countr_zero(left), -1, false);
        m_dirty |= r.plain | r.framed;
    }
    zUpdate();
}

void BoardPicture::zYankPiece(int sq)
{
    // A piece still shown from an earlier lift gets its area repainted so it leaves the screen.
    if (floating())
        update(floatRect().translated(kBorder, kBorder));
    m_dragSquare = sq;
    // The new piece stays hidden until zMovePiece gives it an opacity.
    m_dragAlpha = 0;
    buildDragImage();
}

void BoardPicture::buildDragImage()
{
    const int index = piecelists::imageIndex(m_state.pieceAt(m_dragSquare));
    const QImage &piece = m_sets.image(m_pieceList, index);
    if (index == 0 || piece.isNull() || m_squarePixels <= 0) {
        m_drag = QImage();
        return;
    }
    // The piece on its own background colour, centred in a square, as a keyed copy reads it:
    // every pixel of the background colour is left out, whatever its alpha.
    const int n = m_squarePixels;
    const int offset = m_geometry.pieceOffset;
    const QImage source = piece.convertToFormat(QImage::Format_ARGB32);
    // The piece image's top-left pixel is taken as its background, forced opaque, so the parts of
    // the square outside the piece carry the same colour and are keyed out below.
    const QRgb background = source.pixel(0, 0) | 0xFF000000;
    QImage drag(n, n, QImage::Format_ARGB32);
    drag.fill(background);
    // A piece larger than the square minus its offset is cut at the right and bottom edges.
    const int rows = std::min(source.height(), n - offset);
    const int columns = std::min(source.width(), n - offset);
    for (int y = 0; y < rows; ++y) {
        std::memcpy(reinterpret_cast<QRgb *>(drag.scanLine(y + offset)) + offset,
                    source.constScanLine(y), size_t(columns) * sizeof(QRgb));
    }
    // The key is read at (1,1) without alpha; every pixel with that colour becomes fully
    // transparent.
    const QRgb key = drag.pixel(1, 1) & 0xFFFFFF;
    for (int y = 0; y < n; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(drag.scanLine(y));
        for (int x = 0; x < n; ++x) {
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
        }
    }
    m_drag = drag.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QRect BoardPicture::floatRect() const
{
    // Cut to the board, so a piece dragged past the edge requests and settles only its on-board
    // part.
    return QRect(m_dragAt, QSize(m_squarePixels, m_squarePixels)) & boardRect();
}

void BoardPicture::zMovePiece(QPointF at, int alpha)
{
    const QPoint border(kBorder, kBorder);
    // The old area is repainted before the position changes, then the new one, so the piece leaves
    // no trail.
    if (floating())
        update(floatRect().translated(border));
    // Example: with 45-pixel squares the half is 22.5, rounded to even 22; a mouse at (100,100)
    // puts the piece's corner at (78,78).
    const int half = textnum::roundHalfEven(m_squarePixels / 2.0);
    m_dragAt = QPoint(textnum::roundHalfEven(at.x() - half), textnum::roundHalfEven(at.y() - half));
    m_dragAlpha = std::clamp(alpha, 0, 255);
    if (floating())
        update(floatRect().translated(border));
}

void BoardPicture::settleFloat()
{
    if (!floating())
        return;
    const QRect covered = floatRect();
    SquareSet places = 0;
    // Every place the float overlaps, even by one pixel, gets its part of the stamp.
    for (int place = 0; place < 64; ++place) {
        if (covered.intersects(QRect(zGetXY(place), QSize(m_squarePixels, m_squarePixels))))
            places |= bitOf(place);
    }
    if (places != 0)
        m_stamps.append({m_drag, m_dragAt, m_dragAlpha / 255.0, places});
    m_dirtyRect |= covered;
    // The float is now a stamp; it floats again only after another zMovePiece with an opacity.
    m_dragAlpha = 0;
}

int BoardPicture::zGetSqr(QPointF at) const
{
    if (m_squarePixels <= 0)
        return BoardState::kNoSquare;
    // Example: with 50-pixel squares, point (120,30) gives column 2 and row 7, screen square 58; a
    // negative coordinate floors below 0 and gives kNoSquare.
    const double column = std::floor(at.x() / m_squarePixels);
    const double row = 7 - std::floor(at.y() / m_squarePixels);
    if (column < 0 || column > 7 || row < 0 || row > 7)
        return BoardState::kNoSquare;
    return int(row) * 8 + int(column);
}

QPoint BoardPicture::zGetXY(int screenSquare) const
{
    // The inverse of zGetSqr: screen square 58 with 50-pixel squares starts at (100,0), row 7
    // being the top.
    return QPoint((screenSquare & 7) * m_squarePixels, (7 - screenSquare / 8) * m_squarePixels);
}

int BoardPicture::squareAt(QPointF at) const
{
    // The same map turns a screen square back into a board square.
    return m_state.squareMap(zGetSqr(at));
}

QPointF BoardPicture::centreOf(int sq) const
{
    return QRectF(squareRect(sq)).center();
}

QRgb BoardPicture::zGetSquareBackGroundColor() const
{
    const QImage &first = m_sets.image(m_pieceList, 1);
    // Only the colour bits of the first piece image's pixel (1,1), the same point buildDragImage
    // keys on.
    return first.isNull() ? PieceSets::kKeyColour : first.pixel(1, 1) & 0xFFFFFF;
}

void BoardPicture::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect board = boardRect().translated(kBorder, kBorder);
    const QRect framed = board.adjusted(-kBorder, -kBorder, kBorder, kBorder);
    // Outside the frame the widget's own background is filled, since the widget paints opaquely
    // and Qt draws nothing under it.
    if (!framed.contains(event->rect()))
        painter.fillRect(event->rect(), palette().window());
    if (!board.contains(event->rect()))
        qDrawWinPanel(&painter, framed, palette(), true);
    if (!m_laidOut)
        return;
    // Square by square of what changed, not its bounding rectangle: a move's squares and the
    // last move's highlight lie apart on the board.
    painter.translate(kBorder, kBorder);
    // Each rectangle of the region is rendered on its own, cut to the board.
    for (const QRect &part : event->region()) {
        const QRect shown = part & board;
        if (!shown.isEmpty())
            render(painter, shown.translated(-kBorder, -kBorder));
    }
    painter.resetTransform();
    if (floating()) {
        // The float is clipped to the update region, so a partial repaint does not draw it over
        // squares outside that region.
        painter.setClipRegion(event->region() & board);
        painter.setOpacity(m_dragAlpha / 255.0);
        painter.drawImage(m_dragAt + QPoint(kBorder, kBorder), m_drag);
    }
}

void BoardPicture::mousePressEvent(QMouseEvent *event)
{
    // Points are shifted by the frame width so that the board's top-left corner is (0,0).
    const QPointF at = event->position() - QPointF(kBorder, kBorder);
    emit pressed(squareAt(at), at, event->button(), event->modifiers());
}

void BoardPicture::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position() - QPointF(kBorder, kBorder);
    emit moved(squareAt(at), at, event->buttons(), event->modifiers());
}

void BoardPicture::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position() - QPointF(kBorder, kBorder);
    emit released(squareAt(at), at, event->button(), event->modifiers());
}
