/*
 * Turns mouse events on one board into a list of effects for the window to carry out, while
 * keeping the move-entry state between events. press() lifts a piece or opens the drop menu.
 * move() drags it or updates the pointer. release() and slipTimerElapsed() put it down, possibly
 * after the anti-slip wait. All put-downs pass through zMouseUp() and zSqFinish(), which store a
 * premove, ask for a promotion piece or make the move through makemove. positionUpdated(),
 * redrawn(), exitMove() and gameEnded() keep the stored premove and a lifted piece in step with
 * the board that owns the shared BoardState and PlayState.
 */
#include "board/logic/moveentry.h"

#include <cmath>

#include "session/logic/sharedstate.h"

using namespace Qt::StringLiterals;
using namespace pieces;

namespace {

constexpr int sign(int v)
{
    // Gives 1, -1 or 0, so a piece code's sign tells its owner the same way sideToMove does.
    return (v > 0) - (v < 0);
}

EntryEffect effect(EntryEffect::Kind kind, int square = BoardState::kNoSquare, int value = 0)
{
    EntryEffect fx;
    fx.kind = kind;
    fx.square = square;
    fx.value = value;
    return fx;
}

} // namespace

MoveEntry::MoveEntry(BoardState &state, PlayState &play, const SharedState &shared)
    : m_state(state)
    , m_play(play)
    , m_shared(shared)
{ }

QString MoveEntry::olderPositionNotice()
{
    return u"An earlier position is on view: press End to go back to the game and move."_s;
}

int MoveEntry::antiSlipDelay(int index)
{
    // Indexed by the anti-slip setting; the last entry is the sentinel that means no timer at all,
    // only a right click.
    static constexpr std::array<int, 12> kDelays = {0,   165, 220,  275,  330,  440,
                                                    550, 770, 1045, 2035, 5000, kWaitForRightClick};
    // Any setting outside the table gives 0, which release() treats as no delay.
    return index >= 0 && index < int(kDelays.size()) ? kDelays[index] : 0;
}

ScreenHit MoveEntry::zGetSqr(double x, double y, int squarePixels)
{
    ScreenHit hit;
    // A zero square size or a non-finite point cannot be mapped, so it counts as off the board
    // both ways.
    if (squarePixels <= 0 || !std::isfinite(x) || !std::isfinite(y)) {
        hit.beeps = 2;
        return hit;
    }
    const double column = std::floor(x / squarePixels);
    // Screen rows run downwards and ranks upwards, so the row is flipped: with 40-pixel squares,
    // the point (130, 10) gives column 3 and row 7 - 0 = 7, which is square 59.
    const double row = 7 - std::floor(y / squarePixels);
    const bool columnOff = column < 0 || column > 7;
    const bool rowOff = row < 0 || row > 7;
    // One beep for each axis that falls outside 0..7; the square stays kNoSquare unless both are
    // inside.
    hit.beeps = int(columnOff) + int(rowOff);
    if (!columnOff && !rowOff)
        hit.square = int(row) * 8 + int(column);
    return hit;
}

QPoint MoveEntry::zGetXY(int square, int squarePixels)
{
    // The inverse of zGetSqr: the rank is flipped again, so rank 7 sits at y = 0.
    return QPoint(fileOf(square) * squarePixels, (7 - rankOf(square)) * squarePixels);
}

bool MoveEntry::dragMode() const
{
    return m_shared.gDragMode != 0;
}

int MoveEntry::zMoveOK(int sq) const
{
    return permission(sq, m_play.newestOnView());
}

int MoveEntry::permission(int sq, bool newestOnView) const
{
    // Outside ICS mode, any piece of the side to move may be lifted, whichever position is on
    // view.
    if (m_play.noPlay || !onBoard(sq))
        return 0;
    const int side = m_state.sideToMove;
    const int owner = sign(m_state.pieceAt(sq));
    if (!m_play.icsMode)
        return owner != 0 && owner == side ? -1 : 0;
    // In a live game nothing may be lifted while an older position is on view or while a
    // from-square is already armed, for example while a premove is being played.
    const bool ready = newestOnView && !m_fromArmed;
    const int relation = m_state.boardRec.Relation;
    if (relation == relation::kMyMove || relation == relation::kExamining)
        return ready && owner != 0 && owner == side ? -1 : 0;
    if (relation == relation::kOpponentToMove && m_shared.gPreMoveOK != 0)
        return ready && owner != 0 && owner == -side ? 1 : 0;
    return 0;
}

int MoveEntry::restingHighlight(int sq) const
{
    return m_premovePending && (sq == m_premoveFrom || sq == m_premoveTo) ? 1 : 0;
}

void MoveEntry::paint(Effects &fx, int sq, int highlight) const
{
    if (onBoard(sq))
        fx.push_back(effect(EntryEffect::Paint, sq, highlight));
}

void MoveEntry::stopSlip(Effects &fx)
{
    // Only a running timer needs a stop effect, but the held release is always dropped.
    if (m_slipTimerRunning)
        fx.push_back(effect(EntryEffect::StopSlipTimer));
    m_slipTimerRunning = false;
    m_slipHeld = false;
}

MoveEntry::Effects MoveEntry::press(int sq, Qt::MouseButton button)
{
    Effects fx;
    // While the promotion choice is open, every press is ignored, so the pending move cannot be
    // overtaken.
    if (!m_shared.gMoveAllowed || m_awaitingPromotion)
        return fx;
    if (m_dragging) {
        // A press that arrives with a piece already in the hand only ever completes the put-down
        // and never lifts a second piece.
        if (!dragMode()) {
            // Click-click: the second left click puts the piece down.
            if (button == Qt::LeftButton) {
                stopSlip(fx);
                zMouseUp(fx, sq);
            }
        } else if (button == Qt::RightButton && m_slipHeld) {
            // A right click confirms the held-back release at once.
            const int target = m_slipSquare;
            stopSlip(fx);
            zMouseUp(fx, target);
        }
        return fx;
    }
    if (!onBoard(sq)) {
        m_dragging = false;
        return fx;
    }
    // In a drop game, a right click on an empty square during the user's own move or while
    // examining opens the drop menu; the square is kept for dropChosen().
    if (button == Qt::RightButton && m_play.dropGame && m_state.pieceAt(sq) == Empty) {
        const int relation = m_state.boardRec.Relation;
        if (relation == relation::kMyMove || relation == relation::kExamining) {
            m_dropSquare = sq;
            fx.push_back(effect(EntryEffect::ShowDropMenu, sq));
        }
        return fx;
    }
    m_premoveMode = zMoveOK(sq);
    // permission(sq, true) asks whether the press would have lifted the piece with the newest
    // position on view.
    if (button == Qt::LeftButton && m_premoveMode == 0 && m_play.icsMode && !m_play.newestOnView()
        && permission(sq, true) != 0) {
        // The piece could move if the game's position were on view: moves are made only on
        // that position, never on an older one the user steps through, so the user is told.
        EntryEffect notice = effect(EntryEffect::Notice, sq);
        notice.text = olderPositionNotice();
        fx.push_back(notice);
    }
    if (button == Qt::LeftButton && m_premoveMode != 0) {
        m_dragging = true;
        // m_liftedFrom keeps the lifted square even when m_fromSquare is later switched to a
        // premove being played.
        m_liftedFrom = sq;
        m_fromSquare = sq;
        m_fromArmed = true;
        // The frame is the permission value itself: -1 for the move colour, 1 for the premove
        // colour.
        m_liftFrame = m_premoveMode;
        m_liftedPiece = m_state.pieceAt(sq);
        EntryEffect lift = effect(EntryEffect::Lift, sq, m_liftFrame);
        lift.piece = m_liftedPiece;
        fx.push_back(lift);
    } else {
        m_dragging = false;
    }
    return fx;
}

MoveEntry::Effects MoveEntry::move(int sq, Qt::MouseButtons buttons)
{
    Effects fx;
    if (m_play.noPlay || m_awaitingPromotion)
        return fx;
    // Any held button, or a piece in the hand, means motion only drags. In drag mode the piece
    // follows while the left button is held. In click-click mode it follows while no button other
    // than left is held.
    if (buttons != Qt::NoButton || m_dragging) {
        const bool follows = dragMode() ? (buttons & Qt::LeftButton) != 0
                                        : (buttons & ~Qt::MouseButtons(Qt::LeftButton)) == 0;
        if (m_dragging && follows)
            fx.push_back(effect(EntryEffect::Follow));
        return fx;
    }
    // Reached only with no button held and nothing in the hand, so an armed from-square left over
    // is cancelled.
    if (m_fromArmed) {
        // A pending move with nothing in the hand ends here.
        zSqFinish(fx, BoardState::kNoSquare);
        return fx;
    }
    if (m_shared.gMoveAllowed) {
        // Hovering refreshes m_premoveMode and the pointer shape for the square under it.
        m_premoveMode = zMoveOK(sq);
        fx.push_back(effect(EntryEffect::Cursor, BoardState::kNoSquare, m_premoveMode));
    }
    return fx;
}

MoveEntry::Effects MoveEntry::release(int sq, Qt::MouseButton button)
{
    Q_UNUSED(button)
    Effects fx;
    // Only drag mode puts a piece down on a release; with nothing in the hand it does nothing.
    if (!dragMode() || !m_dragging)
        return fx;
    const int delay = antiSlipDelay(m_shared.gMouseSlip);
    if (delay == 0) {
        stopSlip(fx);
        zMouseUp(fx, sq);
        return fx;
    }
    // A later release during the wait overwrites this target, and a StartSlipTimer effect restarts
    // the wait.
    m_slipSquare = sq;
    m_slipHeld = true;
    if (delay < kWaitForRightClick) {
        m_slipTimerRunning = true;
        fx.push_back(effect(EntryEffect::StartSlipTimer, BoardState::kNoSquare, delay));
    } else if (m_slipTimerRunning) {
        // The longest setting waits for a right click only.
        fx.push_back(effect(EntryEffect::StopSlipTimer));
        m_slipTimerRunning = false;
    }
    return fx;
}

MoveEntry::Effects MoveEntry::slipTimerElapsed()
{
    Effects fx;
    // A timeout that arrives after stopSlip() or exitMove() finds the flag cleared and does
    // nothing.
    if (!m_slipTimerRunning)
        return fx;
    m_slipTimerRunning = false;
    m_slipHeld = false;
    zMouseUp(fx, m_slipSquare);
    return fx;
}

void MoveEntry::zMouseUp(Effects &fx, int sq)
{
    // Guards against a second put-down, for example a timeout arriving after a right click has
    // already confirmed the release.
    if (!m_dragging)
        return;
    m_dragging = false;
    // PutDown comes first, so the paints that zSqFinish adds afterwards repaint the squares under
    // the resting piece.
    fx.push_back(effect(EntryEffect::PutDown, onBoard(sq) ? sq : BoardState::kNoSquare));
    zSqFinish(fx, sq);
    fx.push_back(effect(EntryEffect::FocusCommandLine));
    fx.push_back(effect(EntryEffect::Cursor, BoardState::kNoSquare, 0));
    if (m_shared.gSelfCheckOpen)
        fx.push_back(effect(EntryEffect::ResetSelfCheck));
}

void MoveEntry::zSqFinish(Effects &fx, int sq)
{
    if (!onBoard(sq)) {
        // Off the board: no move, no change to a stored premove; the lifted square gets its
        // piece back.
        m_fromArmed = false;
        paint(fx, m_fromSquare, restingHighlight(m_fromSquare));
        return;
    }
    // The mode chosen when the piece was lifted decides the path: 1 stores a premove instead of
    // moving.
    if (m_premoveMode == 1) {
        finishPremove(fx, sq);
        return;
    }
    // Without auto-queen, a legal promotion stops here with the from-square still armed;
    // promotionChosen() later completes the move from m_fromSquare.
    if (m_fromArmed && m_shared.gAutoQueen == 0) {
        const moverules::Move move{m_fromSquare, sq, 0, 0};
        const moverules::Position pos = makemove::boardPosition(m_state, m_play);
        if (makemove::isPromotion(pos, move) && moverules::zMoveLegal(pos, m_fromSquare, sq)) {
            m_awaitingPromotion = true;
            m_promotionTo = sq;
            EntryEffect ask = effect(EntryEffect::AskPromotion, m_fromSquare);
            ask.to = sq;
            fx.push_back(ask);
            return;
        }
    }
    // With auto-queen on, every move is passed Queen as its promotion piece, and otherwise 0.
    finishMove(fx, sq, m_shared.gAutoQueen != 0 ? int(Queen) : 0);
}

void MoveEntry::finishPremove(Effects &fx, int sq)
{
    m_fromArmed = false;
    // Dropping a premove back on its own square is the way to cancel a stored premove.
    if (sq == m_fromSquare) {
        // Put back where it was lifted: a stored premove is cancelled, none is stored.
        if (m_premovePending) {
            m_premovePending = false;
            paint(fx, m_premoveFrom, 0);
            paint(fx, m_premoveTo, 0);
        }
        paint(fx, m_fromSquare, restingHighlight(m_fromSquare));
        return;
    }
    // Only one premove is kept, so the old pair loses its frames before the new pair is framed.
    if (m_premovePending) {
        m_premovePending = false;
        paint(fx, m_premoveFrom, 0);
        paint(fx, m_premoveTo, 0);
    }
    m_premovePending = true;
    m_toSquare = sq;
    m_premoveFrom = m_fromSquare;
    m_premoveTo = sq;
    paint(fx, m_premoveFrom, 1);
    paint(fx, m_premoveTo, 1);
}

void MoveEntry::cancel(Effects &fx, int to)
{
    m_fromArmed = false;
    // A square of a stored premove keeps its frame when repainted.
    paint(fx, m_fromSquare, restingHighlight(m_fromSquare));
    paint(fx, to, restingHighlight(to));
}

void MoveEntry::finishMove(Effects &fx, int to, int promoteTo)
{
    // The half-move is read before zMakeMove, which is handed the state to change.
    const int n = m_state.currentMove;
    const int c = m_state.sideToMove > 0 ? 0 : 1;
    // An unarmed from-square, for example one disarmed by a pending premove, makes no move and
    // only repaints.
    if (!m_fromArmed) {
        cancel(fx, to);
        return;
    }
    m_fromArmed = false;
    m_toSquare = to;
    const makemove::MoveOutcome out =
        makemove::zMakeMove(m_state, m_play, moverules::Move{m_fromSquare, to, promoteTo, 0}, true);
    if (!out.made()) {
        cancel(fx, to);
        return;
    }
    // Keep the stored line in step: a move that differs from the stored one replaces it and
    // cuts the line after it; on a loaded game the first move made marks where it left.
    if (!m_play.gameLoaded) {
        // Example: Black's move 12 that differs from the stored one replaces it and blanks White's
        // move 13. A White move blanks Black's reply with the same number.
        if (m_state.moveText(n, c) != out.text) {
            m_state.setMoveText(n, c, out.text);
            m_state.deviationPly = m_state.zDevMove();
            if (c == 0)
                m_state.setMoveText(n, 1, QString());
            else
                m_state.setMoveText(n + 1, 0, QString());
            m_state.movesAhead = false;
        }
    } else if (m_state.deviationPly == 0) {
        m_state.deviationPly = m_state.zDevMove();
        m_state.movesAhead = false;
    }
    EntryEffect made = effect(EntryEffect::MoveMade, m_fromSquare);
    made.to = to;
    made.text = out.text;
    made.squares = out.changed;
    made.moveNumber = out.moveNumber;
    made.colour = out.colour;
    fx.push_back(made);
    // A move that yields a command, such as one in a live game, is also sent to the server.
    if (!out.command.isEmpty()) {
        EntryEffect send = effect(EntryEffect::Send);
        send.text = out.command;
        fx.push_back(send);
    }
}

MoveEntry::Effects MoveEntry::promotionChosen(int pieceType)
{
    Effects fx;
    if (!m_awaitingPromotion)
        return fx;
    m_awaitingPromotion = false;
    // Queen through Knight are the only promotion pieces; any other value, such as a closed menu,
    // cancels the move and repaints both squares.
    if (pieceType < Queen || pieceType > Knight) {
        // Closed without a choice: the move is not made.
        cancel(fx, m_promotionTo);
        return fx;
    }
    finishMove(fx, m_promotionTo, pieceType);
    // A piece lifted while a premove was being promoted gets its own square back as the
    // from-square.
    if (m_dragging)
        m_fromSquare = m_liftedFrom;
    return fx;
}

std::array<DropMenuItem, 5> MoveEntry::dropMenu() const
{
    static constexpr std::array<QStringView, 5> kNames = {u"Queen", u"Rook", u"Bishop", u"Knight",
                                                          u"Pawn"};
    // The holdings are indexed 0 for White (sideToMove > 0) and 1 for Black, and the kinds run
    // Queen + 0 to Queen + 4.
    const auto &inHand = m_play.holdings[m_state.sideToMove > 0 ? 0 : 1];
    std::array<DropMenuItem, 5> items;
    for (int kind = 0; kind < 5; ++kind) {
        DropMenuItem &item = items[kind];
        item.pieceType = Queen + kind;
        item.enabled = inHand[kind] > 0;
        item.caption = kNames[kind].toString();
        if (item.enabled)
            item.caption += u' ' + QString::number(inHand[kind]);
    }
    return items;
}

MoveEntry::Effects MoveEntry::dropChosen(int pieceType)
{
    Effects fx;
    // The holdings are checked again, because the menu entry may be stale by the time the choice
    // arrives.
    if (pieceType < Queen || pieceType > Pawn)
        return fx;
    if (m_play.holdings[m_state.sideToMove > 0 ? 0 : 1][pieceType - Queen] <= 0)
        return fx;
    const QString command = makemove::dropCommand(pieceType, m_dropSquare);
    // An empty command means makemove could not form a drop, and nothing is sent.
    if (command.isEmpty())
        return fx;
    EntryEffect send = effect(EntryEffect::Send, m_dropSquare);
    send.text = command;
    fx.push_back(send);
    return fx;
}

MoveEntry::Effects MoveEntry::positionUpdated()
{
    Effects fx;
    // A stored premove is dealt with before the lift is redrawn, since playing it may repaint
    // squares.
    takePremove(fx);
    // The new position may have drawn the lifted square afresh (its last-move frame came or
    // went): while it still holds the piece in the hand, it shows lifted again.
    if (m_dragging && onBoard(m_liftedFrom) && m_state.pieceAt(m_liftedFrom) == m_liftedPiece) {
        EntryEffect lift = effect(EntryEffect::Lift, m_liftedFrom, m_liftFrame);
        lift.piece = m_liftedPiece;
        fx.push_back(lift);
    }
    return fx;
}

void MoveEntry::takePremove(Effects &fx)
{
    // The mode is reset so that a premove played here takes zSqFinish's move path and does not
    // store itself again.
    m_premoveMode = 0;
    if (!m_premovePending) {
        m_fromSquare = m_liftedFrom;
        return;
    }
    const int relation = m_state.boardRec.Relation;
    const int side = m_state.sideToMove;
    // The user's colour is derived from the relation: for example, on the opponent's move with
    // sideToMove -1, the user is 1.
    const int user = relation == relation::kMyMove ? side : -side;
    const bool stillHis = sign(m_state.pieceAt(m_premoveFrom)) == user;
    if (m_play.icsMode && relation == relation::kOpponentToMove && stillHis) {
        // Still the opponent's move (a repeated position or a take-back): the premove waits.
        m_fromSquare = m_liftedFrom;
        return;
    }
    m_premovePending = false;
    if (!m_play.icsMode || relation != relation::kMyMove || !stillHis) {
        // The piece was taken, or the game is no longer the user's to play.
        paint(fx, m_premoveFrom, 0);
        paint(fx, m_premoveTo, 0);
        m_fromSquare = m_liftedFrom;
        return;
    }
    // The stored premove is played by arming its from-square and finishing on its to-square, just
    // as a put-down would.
    m_fromSquare = m_premoveFrom;
    m_fromArmed = true;
    zSqFinish(fx, m_premoveTo);
    // A piece lifted meanwhile keeps its square, though it can no longer complete a move.
    if (m_dragging && !m_awaitingPromotion)
        m_fromSquare = m_liftedFrom;
}

MoveEntry::Effects MoveEntry::exitMove()
{
    Effects fx;
    // stopSlip() runs before the flags are cleared, so a running timer still gets its stop effect.
    stopSlip(fx);
    m_dragging = false;
    m_fromArmed = false;
    m_awaitingPromotion = false;
    return fx;
}

MoveEntry::Effects MoveEntry::redrawn()
{
    Effects fx;
    // The new layout lost every frame, so the premove pair is framed again.
    if (m_premovePending) {
        paint(fx, m_premoveFrom, 1);
        paint(fx, m_premoveTo, 1);
    }
    if (m_dragging && onBoard(m_liftedFrom) && m_state.pieceAt(m_liftedFrom) == m_liftedPiece) {
        EntryEffect lift = effect(EntryEffect::Lift, m_liftedFrom, m_liftFrame);
        lift.piece = m_liftedPiece;
        fx.push_back(lift);
    }
    return fx;
}

MoveEntry::Effects MoveEntry::gameEnded()
{
    Effects fx;
    // A promotion still being chosen is not played on the finished game.
    if (m_awaitingPromotion) {
        m_awaitingPromotion = false;
        // The pending promotion's squares are repainted without making the move.
        cancel(fx, m_promotionTo);
    }
    m_premoveMode = 0;
    if (m_premovePending) {
        m_premovePending = false;
        paint(fx, m_premoveFrom, 0);
        paint(fx, m_premoveTo, 0);
    }
    return fx;
}
