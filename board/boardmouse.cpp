#include "board/boardmouse.h"

#include <array>
#include <iterator>
#include <optional>
#include <vector>

#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "board/boardpicture.h"
#include "board/logic/boardstate.h"
#include "board/logic/makemove.h"
#include "board/logic/pieces.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "session/logic/sharedstate.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kCursorSize = 32;
constexpr int kOpaque = 255;

// A four-way arrow over the whole cursor, white with a black edge; the premove pointer adds a
// small clock face in the corner the arrow leaves free.
QImage drawHand(bool premove)
{
    QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    static constexpr QPointF kArrow[] = {
        {16, 1},  {22, 7},  {18, 7},  {18, 14}, {25, 14}, {25, 10}, {31, 16}, {25, 22},
        {25, 18}, {18, 18}, {18, 25}, {22, 25}, {16, 31}, {10, 25}, {14, 25}, {14, 18},
        {7, 18},  {7, 22},  {1, 16},  {7, 10},  {7, 14},  {14, 14}, {14, 7},  {10, 7},
    };
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    painter.drawPolygon(kArrow, int(std::size(kArrow)));
    if (premove) {
        const QPointF centre(25, 25);
        painter.setBrush(QColor(255, 230, 120));
        painter.drawEllipse(centre, 6, 6);
        painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre, centre + QPointF(0, -4));
        painter.drawLine(centre, centre + QPointF(3, 0));
    }
    painter.end();
    // A picture keeps the painter's engine and its buffers as long as it lives: the copy holds
    // the pixels only.
    return image.copy();
}

// The pointers are drawn once for every board.
QCursor handCursor(bool premove)
{
    static const std::array<QImage, 2> hands{drawHand(false), drawHand(true)};
    return QCursor(QPixmap::fromImage(hands[premove ? 1 : 0]), kCursorSize / 2, kCursorSize / 2);
}

} // namespace

BoardMouse::BoardMouse(BoardPicture &picture, MoveEntry &entry, const SharedState &shared,
                       platform::Dialogs &dialogs, platform::Sound &sound, Hooks hooks,
                       QObject *parent)
    : QObject(parent)
    , m_picture(picture)
    , m_shared(shared)
    , m_dialogs(dialogs)
    , m_sound(sound)
    , m_hooks(std::move(hooks))
    , m_entry(entry)
    , m_slip(new QTimer(this))
    , m_moveCursor(handCursor(false))
    , m_premoveCursor(handCursor(true))
{
    m_slip->setObjectName(u"tmrSlip"_s);
    m_slip->setSingleShot(true);
    connect(m_slip, &QTimer::timeout, this, &BoardMouse::slipElapsed);
    connect(&m_picture, &BoardPicture::pressed, this,
            [this](int square, QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers) {
                pressed(square, at, button);
            });
    connect(&m_picture, &BoardPicture::moved, this,
            [this](int square, QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
                moved(square, at, buttons);
            });
    connect(&m_picture, &BoardPicture::released, this,
            [this](int square, QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers) {
                released(square, at, button);
            });
}

BoardMouse::~BoardMouse() = default;

void BoardMouse::beepOffBoard(QPointF at)
{
    const int beeps = MoveEntry::zGetSqr(at.x(), at.y(), m_picture.squarePixels()).beeps;
    for (int i = 0; i < beeps; ++i)
        m_sound.beep();
}

void BoardMouse::pressed(int square, QPointF at, Qt::MouseButton button)
{
    m_mouse = at;
    // The point is read for a lift, and in click-click mode for the second click's target.
    const bool pointRead =
        m_shared.gMoveAllowed && !m_entry.awaitingPromotion()
        && (!m_entry.dragging() || (m_shared.gDragMode == 0 && button == Qt::LeftButton));
    if (pointRead)
        beepOffBoard(at);
    apply(m_entry.press(square, button));
}

void BoardMouse::moved(int square, QPointF at, Qt::MouseButtons buttons)
{
    // The board's frame belongs to the picture but is no square; hovering over it is quiet.
    m_mouse = at;
    apply(m_entry.move(square, buttons));
}

void BoardMouse::released(int square, QPointF at, Qt::MouseButton button)
{
    m_mouse = at;
    if (m_shared.gDragMode != 0 && m_entry.dragging())
        beepOffBoard(at);
    apply(m_entry.release(square, button));
}

void BoardMouse::slipElapsed()
{
    apply(m_entry.slipTimerElapsed());
}

void BoardMouse::showCursor(int mode)
{
    // Mouse moves ask for the pointer often; it is set again only when it changes.
    const bool set = m_picture.testAttribute(Qt::WA_SetCursor);
    if (mode == m_cursorMode && set == (mode != 0))
        return;
    m_cursorMode = mode;
    if (mode == -1)
        m_picture.setCursor(m_moveCursor);
    else if (mode == 1)
        m_picture.setCursor(m_premoveCursor);
    else
        m_picture.unsetCursor();
}

void BoardMouse::apply(const MoveEntry::Effects &effects)
{
    bool askForPromotion = false;
    bool askForDrop = false;
    bool painted = false;
    for (const EntryEffect &fx : effects) {
        switch (fx.kind) {
        case EntryEffect::Lift:
            // The square shows empty in its frame; that picture, with all painted before, is
            // what the piece floats over. No commit may follow: it would settle the float.
            m_picture.zDrawSquare(fx.square, fx.value, true);
            m_picture.zUpdate();
            painted = false;
            m_picture.zYankPiece(fx.square);
            m_picture.zMovePiece(m_mouse, kDragAlpha);
            break;
        case EntryEffect::Follow:
            m_picture.zMovePiece(m_mouse, kDragAlpha);
            break;
        case EntryEffect::PutDown:
            if (pieces::onBoard(fx.square))
                m_picture.zMovePiece(m_picture.centreOf(fx.square), kOpaque);
            else
                m_picture.zMovePiece(m_mouse, 0);
            break;
        case EntryEffect::Paint:
            m_picture.zDrawSquare(fx.square, fx.value);
            painted = true;
            break;
        case EntryEffect::Cursor:
            showCursor(fx.value);
            break;
        case EntryEffect::StartSlipTimer:
            m_slip->start(fx.value);
            break;
        case EntryEffect::StopSlipTimer:
            m_slip->stop();
            break;
        case EntryEffect::AskPromotion:
            askForPromotion = true;
            break;
        case EntryEffect::ShowDropMenu:
            askForDrop = true;
            break;
        case EntryEffect::MoveMade:
            m_picture.zUpdate(fx.squares);
            if (m_hooks.moveMade)
                m_hooks.moveMade(fx);
            break;
        case EntryEffect::Send:
            if (m_hooks.send)
                m_hooks.send(fx.text);
            break;
        case EntryEffect::FocusCommandLine:
            if (m_hooks.focusCommandLine)
                m_hooks.focusCommandLine();
            break;
        case EntryEffect::ResetSelfCheck:
            if (m_hooks.resetSelfCheck)
                m_hooks.resetSelfCheck();
            break;
        case EntryEffect::Notice:
            if (m_hooks.notice)
                m_hooks.notice(fx.text);
            break;
        }
    }
    // Only painted squares are shown: a commit would also settle the floating piece.
    if (painted)
        m_picture.zUpdate();
    // A question waits until the handler that led to it has returned: a modal chooser runs
    // the event loop, and server text must not reach this board in the middle of an update.
    if (askForPromotion)
        QMetaObject::invokeMethod(this, &BoardMouse::askPromotion, Qt::QueuedConnection);
    if (askForDrop)
        QMetaObject::invokeMethod(this, &BoardMouse::askDrop, Qt::QueuedConnection);
}

void BoardMouse::askPromotion()
{
    if (!m_entry.awaitingPromotion())
        return;
    static const QStringList kPieces = {u"Queen"_s, u"Rook"_s, u"Bishop"_s, u"Knight"_s};
    const QPointer<BoardMouse> alive(this);
    const std::optional<int> answer = m_dialogs.choose(u"Promote"_s, u"Promote"_s, kPieces);
    if (!alive)
        return;
    // Closed without a choice: move entry cancels the move.
    const bool chosen = answer && *answer >= 0 && *answer < kPieces.size();
    apply(m_entry.promotionChosen(chosen ? pieces::Queen + *answer : 0));
}

void BoardMouse::askDrop()
{
    // Only pieces in hand are offered: the chooser has no disabled items.
    QStringList captions;
    std::vector<int> kinds;
    for (const DropMenuItem &item : m_entry.dropMenu()) {
        if (item.enabled) {
            captions << item.caption;
            kinds.push_back(item.pieceType);
        }
    }
    if (kinds.empty())
        return;
    const QPointer<BoardMouse> alive(this);
    const std::optional<int> answer = m_dialogs.choose(u"Drop Piece"_s, u"Drop Piece"_s, captions);
    if (!alive || !answer || *answer < 0 || *answer >= int(kinds.size()))
        return;
    apply(m_entry.dropChosen(kinds[size_t(*answer)]));
}

void BoardMouse::positionArriving()
{
    if (m_entry.dragging())
        m_picture.zMovePiece(QPointF(), 0);
}

void BoardMouse::positionTaken()
{
    apply(m_entry.positionUpdated());
    // A piece in the hand whose square was taken floats on without being shown lifted.
    if (m_entry.dragging() && !m_picture.floating()) {
        m_picture.zUpdate();
        m_picture.zMovePiece(m_mouse, kDragAlpha);
    }
}

void BoardMouse::relaid()
{
    apply(m_entry.redrawn());
}

void BoardMouse::exitMove()
{
    const bool wasLifted = m_entry.dragging();
    const int lifted = m_entry.liftedFrom();
    m_picture.zMovePiece(m_mouse, 0);
    apply(m_entry.exitMove());
    if (wasLifted) {
        // The piece goes back on its square, in a stored premove's frame if it has one.
        const bool framed = m_entry.premovePending()
                            && (lifted == m_entry.premoveFrom() || lifted == m_entry.premoveTo());
        m_picture.zDrawSquare(lifted, framed ? 1 : 0);
        m_picture.zUpdate();
    }
    m_picture.unsetCursor();
}

void BoardMouse::gameEnded()
{
    apply(m_entry.gameEnded());
}
