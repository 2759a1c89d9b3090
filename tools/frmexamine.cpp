/*
 * Builds the "Evaluate Player" window and turns its handle box and game box into server commands
 * sent through the shared modChess. zShowFor reuses an open window or makes one and places it
 * beside the board whose id it keeps in frmCBid; that board's save dialog serves "Save PGN". The
 * game box and the vertical bar stay in step: the bar is inverted, so bar value 0 at the top means
 * game 99. "Exit" stores both boxes in modChess, and the next window's constructor reads them
 * back.
 */
#include "tools/frmexamine.h"

#include <array>

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>

#include "board/frmchessboard.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "tools/logic/gamebox.h"
#include "tools/logic/placement.h"
#include "tools/pacedsender.h"
#include "widgets/textfit.h"

using namespace Qt::StringLiterals;
using textnum::pixelsFromTwips;
using textnum::rectFromTwips;

namespace {

// Heights in twips; kTopGame is the highest game number the bar reaches, kFontPoints the cap on
// the window's font size.
constexpr int kButtonHeight = 375;
constexpr int kBoxHeight = 285;
constexpr int kLabelHeight = 255;
constexpr int kTopGame = 99;
constexpr qreal kFontPoints = 8;

} // namespace

frmExamine::frmExamine(modChess &mod)
    : ToolWindow(mod, u"frmExamine"_s)
    , lblHandle(new QLabel(u"Handle"_s, this))
    , txtHandle(new QLineEdit(this))
    , lblGame(new QLabel(u"Game"_s, this))
    , txtGame(new QLineEdit(u"0"_s, this))
    , vscGame(new QScrollBar(Qt::Vertical, this))
    , fraShow(new QGroupBox(u"Show Player's"_s, this))
    , cmdStats(new QPushButton(u"Stats"_s, fraShow))
    , cmdHistory(new QPushButton(u"History"_s, fraShow))
    , cmdJournal(new QPushButton(u"Journal"_s, fraShow))
    , cmdStored(new QPushButton(u"Stored"_s, fraShow))
    , frmGame(new QGroupBox(u"Game"_s, this))
    , cmdGame(new QPushButton(u"Examine"_s, frmGame))
    , cmdMoves(new QPushButton(u"Moves"_s, frmGame))
    , cmdPGN(new QPushButton(u"Save PGN"_s, frmGame))
    , cmdMail(new QPushButton(u"MailStored"_s, frmGame))
    , cmdUnEx(new QPushButton(u"UnExamine"_s, this))
    , cmdExit(new QPushButton(u"Exit"_s, this))
{
    setWindowTitle(u"Evaluate Player"_s);
    useDialogFont();
    nameControls({{lblHandle, u"lblHandle"},
                  {txtHandle, u"txtHandle"},
                  {lblGame, u"lblGame"},
                  {txtGame, u"txtGame"},
                  {vscGame, u"vscGame"},
                  {fraShow, u"fraShow"},
                  {cmdStats, u"cmdStats"},
                  {cmdHistory, u"cmdHistory"},
                  {cmdJournal, u"cmdJournal"},
                  {cmdStored, u"cmdStored"},
                  {frmGame, u"frmGame"},
                  {cmdGame, u"cmdGame"},
                  {cmdMoves, u"cmdMoves"},
                  {cmdPGN, u"cmdPGN"},
                  {cmdMail, u"cmdMail"},
                  {cmdUnEx, u"cmdUnEx"},
                  {cmdExit, u"cmdExit"}});
    // Comes after useDialogFont because the game box is widened by measuring text in the font set
    // just before.
    placeControls();
    // The bar's start value is set before connectControls, so it does not write into the game box.
    setUpGameBar();
    connectControls();
    // Runs after the connections, so a restored game number reaches the bar through
    // txtGame_Change.
    fillFromLastExit();
}

// The controls are laid out for an 8-point dialog font; a larger system font would cut the
// button captions.
void frmExamine::useDialogFont()
{
    // Only shrinks: a font already at 8 points or smaller is kept as it is.
    QFont small = font();
    if (small.pointSizeF() > kFontPoints)
        small.setPointSizeF(kFontPoints);
    setFont(small);
}

// Positions in twips; the boxes on the tool tip colour.
void frmExamine::placeControls()
{
    lblHandle->setGeometry(rectFromTwips(60, 180, 615, kLabelHeight));
    txtHandle->setGeometry(rectFromTwips(720, 120, 2235, kBoxHeight));
    lblGame->setGeometry(rectFromTwips(3180, 180, 495, kLabelHeight));
    txtGame->setGeometry(rectFromTwips(3720, 120, 315, kBoxHeight));
    vscGame->setGeometry(rectFromTwips(3780, 540, 255, 1935));
    fraShow->setGeometry(rectFromTwips(60, 480, 3675, 795));
    frmGame->setGeometry(rectFromTwips(60, 1290, 3675, 795));
    // Four buttons of 855 twips side by side, at lefts 120, 975, 1830 and 2685 inside the frame.
    const std::array<QPushButton *, 4> shows{cmdStats, cmdHistory, cmdJournal, cmdStored};
    for (size_t i = 0; i < shows.size(); ++i)
        shows[i]->setGeometry(rectFromTwips(120 + 855 * int(i), 300, 855, kButtonHeight));
    cmdGame->setGeometry(rectFromTwips(120, 300, 795, kButtonHeight));
    cmdMoves->setGeometry(rectFromTwips(915, 300, 735, kButtonHeight));
    cmdPGN->setGeometry(rectFromTwips(1650, 300, 975, kButtonHeight));
    cmdMail->setGeometry(rectFromTwips(2625, 300, 915, kButtonHeight));
    cmdUnEx->setGeometry(rectFromTwips(180, 2160, 1035, kButtonHeight));
    cmdExit->setGeometry(rectFromTwips(2580, 2160, 1035, kButtonHeight));
    // The game box widens to show a game number up to 99 whole, and the window with it.
    const int game = textfit::shortfall(txtGame, QString::number(kTopGame));
    textfit::widen(txtGame, game);
    textfit::shiftRight(vscGame, game);
    setFixedSize(pixelsFromTwips(4050) + game, pixelsFromTwips(2565));

    QPalette tip = txtHandle->palette();
    // The colour comes from the application's tool tip palette, not the box's own.
    tip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    txtHandle->setPalette(tip);
    txtGame->setPalette(tip);
}

// The bar runs from 0 at the top to 99 at the bottom, and stands for 99 - that, so that its
// arrows, keys and thumb all raise the number upwards.
void frmExamine::setUpGameBar()
{
    vscGame->setRange(0, kTopGame);
    vscGame->setSingleStep(1);
    vscGame->setPageStep(10);
    // Game 0 puts the bar at value 99, its bottom end.
    setGameScrollValue(0);
}

void frmExamine::connectControls()
{
    connect(cmdGame, &QPushButton::clicked, this, &frmExamine::cmdGame_Click);
    connect(cmdUnEx, &QPushButton::clicked, this, &frmExamine::cmdUnEx_Click);
    connect(cmdMoves, &QPushButton::clicked, this, &frmExamine::cmdMoves_Click);
    connect(cmdMail, &QPushButton::clicked, this, &frmExamine::cmdMail_Click);
    connect(cmdPGN, &QPushButton::clicked, this, &frmExamine::cmdPGN_Click);
    connect(cmdHistory, &QPushButton::clicked, this, &frmExamine::cmdHistory_Click);
    connect(cmdJournal, &QPushButton::clicked, this, &frmExamine::cmdJournal_Click);
    connect(cmdStored, &QPushButton::clicked, this, &frmExamine::cmdStored_Click);
    connect(cmdStats, &QPushButton::clicked, this, &frmExamine::cmdStats_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmExamine::cmdExit_Click);
    connect(txtGame, &QLineEdit::textChanged, this, &frmExamine::txtGame_Change);
    connect(txtGame, &QLineEdit::editingFinished, this, &frmExamine::txtGame_EditingDone);
    // valueChanged also fires on setValue from code; txtGame_Change blocks it while it moves the
    // bar.
    connect(vscGame, &QScrollBar::valueChanged, this, &frmExamine::vscGame_Change);
}

// The boxes of the last "Exit"; the handle falls back to the user's own.
void frmExamine::fillFromLastExit()
{
    if (!m_mod.gExamineGame.isEmpty())
        txtGame->setText(m_mod.gExamineGame);
    QString handle = m_mod.gExamineHandle;
    if (handle.isEmpty())
        handle = m_mod.storedHandle();
    txtHandle->setText(handle);
    txtHandle->selectAll();
}

frmExamine *frmExamine::zShowFor(modChess &mod, int boardId)
{
    frmExamine *window = mod.firstWindow<frmExamine>();
    if (window) {
        // An open window only gets the new board id: later Save PGN calls use this board, but the
        // window is not moved.
        window->frmCBid = boardId;
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }
    window = new frmExamine(mod);
    // Set before placeBesideBoard, which looks the board up by this id.
    window->frmCBid = boardId;
    window->placeBesideBoard();
    window->show();
    return window;
}

void frmExamine::placeBesideBoard()
{
    const frmChessBoard *board = m_mod.zFindBoardById(frmCBid);
    // With no such board the window keeps the position the window system gives it.
    if (!board)
        return;
    const QRect frame = board->frameGeometry();
    const QScreen *screenNow = board->screen() ? board->screen() : QGuiApplication::primaryScreen();
    // Falls back to the primary screen, and to 1024 pixels when there is no screen at all.
    const int screenWidth = screenNow ? screenNow->geometry().width() : 1024;
    // width() is the client width; the frame is added so the whole window fits beside the board.
    const int outerWidth = width() + pixelsFromTwips(kFrameWidthTwips);
    const placement::Point at =
        placement::besideBoard(frame.left(), frame.top(), frame.width(), outerWidth, screenWidth);
    move(at.left, at.top);
}

int frmExamine::gameScrollValue() const
{
    // Example: bar value 94 gives game 99 - 94 = 5.
    return kTopGame - vscGame->value();
}

void frmExamine::setGameScrollValue(int value)
{
    vscGame->setValue(kTopGame - value);
}

QString frmExamine::handleAndGame() const
{
    return txtHandle->text() + u' ' + txtGame->text();
}

void frmExamine::cmdGame_Click()
{
    // Both commands are made now and paced by the session, so the second goes out even when
    // the window or its board closes during the pause.
    m_mod.pacedSender().sendSequence({u"unex"_s, u"ex "_s + handleAndGame()}, kExaminePauseMs);
}

void frmExamine::cmdUnEx_Click()
{
    m_mod.zSendMsg(u"unex"_s);
}

void frmExamine::cmdMoves_Click()
{
    m_mod.zSendCommand(u"smoves "_s + handleAndGame());
}

void frmExamine::cmdMail_Click()
{
    m_mod.zSendCommand(u"Mailstored "_s + handleAndGame());
}

void frmExamine::cmdPGN_Click()
{
    frmChessBoard *board = m_mod.zFindBoardById(frmCBid);
    if (!board)
        return;
    // Taken before the dialog: the window may close while it is open.
    const QString game = handleAndGame();
    // The reference is kept so the lines after the dialog use only modChess, not members of a
    // window that may be gone.
    modChess &mod = m_mod;
    mod.gPGNFile = board->zSaveFile(1);
    // A cancelled dialog gives an empty name: nothing is requested and the moves target is left
    // alone.
    if (mod.gPGNFile.isEmpty())
        return;
    // The target is set before the request is made.
    mod.gMovesTarget = MovesTarget::saveTo(mod.gPGNFile);
    mod.zGetMoves(100, game);
}

void frmExamine::cmdHistory_Click()
{
    m_mod.zSendCommand(u"history "_s + txtHandle->text());
}

void frmExamine::cmdJournal_Click()
{
    m_mod.zSendCommand(u"journal "_s + txtHandle->text());
}

void frmExamine::cmdStored_Click()
{
    m_mod.zSendCommand(u"stored "_s + txtHandle->text());
}

void frmExamine::cmdStats_Click()
{
    m_mod.zSendCommand(u"fi "_s + txtHandle->text());
}

void frmExamine::cmdExit_Click()
{
    // Read back by fillFromLastExit when the next window opens; closing in any other way stores
    // nothing.
    m_mod.gExamineHandle = txtHandle->text();
    m_mod.gExamineGame = txtGame->text();
    close();
}

void frmExamine::txtGame_Change(const QString &text)
{
    // The title follows every change, including text that the next lines replace.
    frmGame->setTitle(u"Game "_s + text);
    const QString shown = gamebox::shown(text);
    if (shown != text) {
        // The cursor is put back so that setText does not move it to the end during typing.
        const int cursor = txtGame->cursorPosition();
        // setText raises textChanged again, so the replacement text passes through this method
        // once more.
        txtGame->setText(shown);
        txtGame->setCursorPosition(cursor);
        return;
    }
    // The bar follows the box without writing back, so a number can be typed digit by digit.
    if (const std::optional<int> value = gamebox::scrollValue(text)) {
        // Without the blocker, valueChanged would call vscGame_Change, which rewrites and selects
        // the box, so a second digit typed would replace the first.
        const QSignalBlocker quiet(vscGame);
        setGameScrollValue(*value);
    }
}

void frmExamine::txtGame_EditingDone()
{
    // A finished number shows plainly ("05" as "5").
    const std::optional<int> value = gamebox::scrollValue(txtGame->text());
    // "05" gives 5, whose text "5" differs, so the box is rewritten; "5" itself is left alone.
    if (value && txtGame->text() != QString::number(*value))
        txtGame->setText(QString::number(*value));
}

void frmExamine::vscGame_Change()
{
    // Moved by the user: the box shows the number, selected, so a key typed next replaces it.
    txtGame->setText(QString::number(gameScrollValue()));
    txtGame->selectAll();
}
