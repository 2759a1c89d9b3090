/*
 * Builds and starts a board window and decides when it may close. The constructor creates the
 * controls and menus, gives the window its design place and size, registers it with the session
 * and hooks the PGN reader to this board's refusal and reading steps. formLoad then gives it an
 * id, places it from the settings or the position file, cascades it from the other boards, lays
 * every board out in the board colours and shows the start position with an empty move list.
 * zEndParms and clearPreviousGame reset what the board shows when a game ends or another comes.
 * closeEvent asks queryUnload, which closes the helper windows and leaves a server game, before
 * the placement is saved and the board is dropped.
 */
#include "board/frmchessboard.h"

#include <climits>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "board/boardmouse.h"
#include "board/boardpgnreader.h"
#include "board/boardtools.h"
#include "board/movelabel.h"
#include "board/piecesets.h"
#include "session/frmchessclient.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "tools/toolwindows.h"
#include "widgets/windowframe.h"

using namespace Qt::StringLiterals;

using textnum::pixelsFromTwips;
using textnum::twipsFromPixels;

namespace {

const QString kCaption = u"Quorvalent - Board"_s;

// The place and client size a board keeps when no stored placement applies.
constexpr int kDesignLeft = 5940;
// In twips; the constructor turns them into pixels with pixelsFromTwips.
constexpr int kDesignTop = 1800;
constexpr int kDesignClientWidth = 7590;
constexpr int kDesignClientHeight = 8775;

} // namespace

// The references gameIndex to serverCol bind into m_state, m_play and m_marks, which the class
// declares first, so those already exist here.
frmChessBoard::frmChessBoard(modChess &mod)
    : QWidget(nullptr)
    , m_mod(mod)
    , gameIndex(m_state.gameIndex)
    , id(m_state.id)
    , icsMode(m_play.icsMode)
    , noPlay(m_play.noPlay)
    , gameLoaded(m_play.gameLoaded)
    , dropGame(m_play.dropGame)
    , lastMoveNo(m_marks.lastMoveNo)
    , lastColumn(m_marks.lastColumn)
    , serverRow(m_marks.serverRow)
    , serverCol(m_marks.serverCol)
    , picChess(new BoardPicture(mod, mod.pieceSets(), m_state, this))
    , grdMoves(new MoveGrid(this))
    , picC(new QWidget(this))
    , lblMove(new MoveLabel(picC))
    , txtSend(new QLineEdit(this))
    , cmdRes(new QPushButton(u"Res"_s, this))
    , cmdDraw(new QPushButton(u"Draw"_s, this))
    , cmdUn(new QPushButton(u"Un"_s, this))
    , stbGame(new QStatusBar(this))
    , tmrResize(new QTimer(this))
    , tmrNoPlay(new QTimer(this))
    , m_entry(m_state, m_play, mod)
{
    setObjectName(u"frmChessBoard"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    QFont font(u"Arial"_s);
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    // Built after grdMoves so that it can take the grid's cells.
    m_nav =
        std::make_unique<MoveNavigation>(m_state, m_play, grdMoves->cells(), m_marks, reviewMode);
    buildControls();
    buildMenus();
    // The design place and size, kept when no stored placement applies.
    move(pixelsFromTwips(kDesignLeft), pixelsFromTwips(kDesignTop));
    // The menu bar's height is added so that the area below it keeps the design client height.
    resize(pixelsFromTwips(kDesignClientWidth),
           pixelsFromTwips(kDesignClientHeight) + menuBar->sizeHint().height());
    // Registered before formLoad, so uniqueId and placeAtStart find this board among the open
    // ones; uniqueId skips it explicitly.
    mod.registerWindow(this);
    BoardPgnReader::Hooks pgnHooks;
    pgnHooks.refusesReading = [this] {
        return refusesReading();
    };
    pgnHooks.readGame = [this](const pgnreader::IndexRecord &rec, pgnreader::LineReader &file) {
        readChosenGame(rec, file);
    };
    // The reader calls back through the hooks: refusesReading before reading a file,
    // readChosenGame once a game is chosen.
    m_pgn = new BoardPgnReader(mod, std::move(pgnHooks), this);
    formLoad();
}

frmChessBoard::~frmChessBoard() = default;

// ---------------------------------------------------------------------------------------------
// Start-up and placement

int frmChessBoard::uniqueId() const
{
    // The millisecond count, made unique among the open boards: other windows find their
    // board by it.
    int tick = int(QDateTime::currentMSecsSinceEpoch() & INT_MAX);
    auto taken = [this](int candidate) {
        return candidate == 0 || m_mod.findWindow<frmChessBoard>([&](const frmChessBoard &b) {
            return &b != this && b.id == candidate;
        });
    };
    // Steps past taken ids and 0; a taken INT_MAX wraps to 1, not 0.
    while (taken(tick))
        tick = tick == INT_MAX ? 1 : tick + 1;
    return tick;
}

void frmChessBoard::placeAtStart()
{
    // appFolder is set before this call, because the position file is looked for there.
    if (m_mod.gRegistryOK != u"Yes")
        m_placement.readPositionFile(appFolder, m_mod);
    else
        zGetReg();
    // The left edges of the open boards, in twips, from which the cascade picks this board's
    // place.
    QList<int> lefts;
    for (const frmChessBoard *board : m_mod.windowsOf<frmChessBoard>())
        lefts << twipsFromPixels(board->x());
    m_placement.cascade(lefts);
    m_placement.place(*this, *menuBar);
}

void frmChessBoard::formLoad()
{
    m_mod.gMoveAllowed = true;
    m_state.boardRec.Relation = relation::kIdle;

    id = uniqueId();
    // While loading is set, resizeEvent starts no re-layout, so the sizing below triggers none.
    loading = true;

    // Deliberately looser than the main window's test switch, which takes exactly one argument
    // "test": any command line containing "est" (so "test" and "-test" alike) shows the self-check.
    if (QCoreApplication::arguments().mid(1).join(u' ').contains(u"est"))
        mnuSelfCheck->setVisible(true);
    m_mod.gTwipsX = 15;
    m_mod.gTwipsY = 15;
    // It ends in a slash, so a file name can be appended directly.
    appFolder = QDir::currentPath() + u'/';

    placeAtStart();

    // Square images and the first layout, for this board and every other open one.
    frmBoardColors::zSaveAtBoardStart(m_mod);
    squareTwips = 900;
    m_state.zSetupFromLine(m_state.startLine);
    picChess->zUpdate(BoardState::kAllSquares);
    zInitMoveGrid();
    grdMoves->setCurrentCell(1, 1);
    m_state.sideToMove = 1;
    gameLoaded = false;
    // From here on a resize starts the re-layout timer.
    loading = false;

    setPanelText(1, m_mod.gMyHandle);
    applyStyle();
    tickChessSet();
}

int frmChessBoard::outerWidthTwips() const
{
    return windowframe::outerWidthTwips(*this);
}

int frmChessBoard::outerHeightTwips() const
{
    return windowframe::outerHeightTwips(*this, *menuBar);
}

void frmChessBoard::zGetReg()
{
    m_placement.readSettings(m_mod.platform().settings, *this, *menuBar);
}

void frmChessBoard::zSaveReg()
{
    BoardPlacement::save(m_mod.platform().settings, *this, *menuBar);
}

void frmChessBoard::tickChessSet()
{
    // Any value other than 0 or 1 ticks the third item, so exactly one of the three is ticked.
    mnuBookup->setChecked(m_mod.gChessSet == 0);
    mnuTarvel->setChecked(m_mod.gChessSet == 1);
    mnuGNU->setChecked(m_mod.gChessSet != 0 && m_mod.gChessSet != 1);
}

void frmChessBoard::zEndParms()
{
    // The board keeps the game that ended: stepping back to its final position shows its last
    // move framed again.
    if (icsMode) {
        const Style12Rec &rec = m_state.boardRec;
        // The side flag is reduced to 0 or 1; finalPositionOnView later compares this ply and
        // board with those on view.
        m_finalPosition = FinalPosition{m_state.parkedBoard(), m_play.newestCode - 2,
                                        rec.VerboseMove, rec.SideFlag != 0 ? 1 : 0};
    }
    m_state.boardRec.Relation = relation::kIdle;
    cmdUn->hide();
    m_mouse->gameEnded();
    // With gameIndex 0, queryUnload lets the board close without sending anything.
    gameIndex = 0;
    m_clocks.stop();
    // With the clocks stopped, no next wake-up is asked for.
    scheduleClock();
    icsMode = false;
    // The old title goes into panel 2 before currentGame is cleared below.
    if (!currentGame.isEmpty())
        setPanelText(2, u"Was "_s + currentGame);
    setPanelText(3, QString());
    // A word about the game's moves is past with the game.
    stbGame->clearMessage();
    setWindowTitle(kCaption);
    currentGame.clear();
    reviewMode = true;
    m_state.movesAhead = true;
    m_state.deviationPly = 0;
}

void frmChessBoard::takeGameEnd(const QString &endLine)
{
    if (icsMode && !endLine.isEmpty())
        m_state.movesRec.EndLine = endLine;
}

void frmChessBoard::clearPreviousGame(bool blackBelow)
{
    // Fresh clocks, then rescheduling, so that no tick is asked for the old game.
    m_clocks = BoardClocks();
    scheduleClock();
    for (ClockLabel *label : lblTime) {
        label->setText(QString());
        label->setShade(QApplication::palette().color(QPalette::Button));
    }
    currentGame.clear();
    setPanelText(2, QString());
    setPanelText(3, QString());
    stbGame->clearMessage();
    showReadingStop(QString());
    holdings = Holdings();
    m_play.holdings = {};
    dropGame = false;
    for (QLabel *label : lblBug)
        label->hide();
    picChess->forgetLastMove();
    m_finalPosition.reset();
    reviewMode = false;
    gameLoaded = false;
    // Flips only on a mismatch: flipped true with blackBelow true leaves the board as it is.
    if (m_state.flipped != blackBelow)
        mnuFlip_Click();
}

QString frmChessBoard::panelText(int n) const
{
    // Panels 1 to 3 map to indexes 0 to 2.
    if (n < 1 || n > int(stbPanel.size()))
        return {};
    return stbPanel[size_t(n - 1)]->text();
}

void frmChessBoard::setPanelText(int n, const QString &text)
{
    if (n >= 1 && n <= int(stbPanel.size()))
        stbPanel[size_t(n - 1)]->setText(text);
}

// ---------------------------------------------------------------------------------------------
// Closing

bool frmChessBoard::queryUnload()
{
    if (isMinimized())
        showNormal();

    // True when no other board is open; the main window then offers its board menu item again.
    const bool onlyBoard =
        !m_mod.findWindow<frmChessBoard>([this](const frmChessBoard &b) { return &b != this; });
    frmChessClient *main = m_mod.mainWindow();
    if (onlyBoard && main)
        main->showBoardMenuItem();

    // A pending game choice is cancelled, and keeps the board open, except at shut-down.
    if (m_mod.gPGNChoice == -1) {
        if (frmPGN *chooser = m_mod.firstWindow<frmPGN>())
            chooser->close();
        m_mod.zSetPGNChoice(0);
        if (!m_mod.gClosing)
            return false;
    }

    if (auto *colors = m_mod.firstWindow<frmBoardColors>())
        colors->close();
    if (auto *match = m_mod.firstWindow<frmMatch>())
        match->close();
    if (auto *chooser = m_mod.firstWindow<frmPGN>())
        chooser->close();
    if (auto *examine = m_mod.firstWindow<frmExamine>())
        examine->close();

    const int relation = m_state.boardRec.Relation;
    // Nothing to leave: no game index, or no title while idle.
    if (gameIndex == 0 || (currentGame.isEmpty() && relation == relation::kIdle))
        return true;
    // An observed or examined game is left without asking; any other game asks for confirmation,
    // except at shut-down, and a refusal keeps the board open.
    if (const QString leave = leaveCommand(); !leave.isEmpty()) {
        zSendMsg(leave);
    } else if (!m_mod.gClosing) {
        if (!m_mod.platform().dialogs.confirm(u"Board will close.  Type 'ref' to re-open"_s,
                                              u"Game in progress"_s))
            return false;
    }
    return true;
}

QString frmChessBoard::leaveCommand() const
{
    const int relation = m_state.boardRec.Relation;
    if (relation == relation::kObserving)
        return u"unob %1"_s.arg(gameIndex);
    if (relation == relation::kExamining)
        return u"unex"_s;
    return {};
}

void frmChessBoard::closeEvent(QCloseEvent *event)
{
    // A refused close ignores the event; otherwise the placement is saved and the timers and clock
    // tick stop before the board leaves the session's list.
    if (!queryUnload()) {
        event->ignore();
        return;
    }
    zSaveReg();
    tmrResize->stop();
    tmrNoPlay->stop();
    m_clocks.stop();
    scheduleClock();
    m_mod.dropWindow(this);
    event->accept();
}
