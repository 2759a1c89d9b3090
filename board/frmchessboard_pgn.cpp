#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>

#include "board/boardpgnreader.h"
#include "board/frmchessboard.h"
#include "board/logic/replay.h"
#include "session/modchess.h"

using namespace Qt::StringLiterals;

// Reading a game from a PGN file into the board, and storing the move list as one.

QString frmChessBoard::zLoadFile(int ftype)
{
    return ftype == 1 ? m_pgn->openFileName() : QString();
}

QString frmChessBoard::zSaveFile(int ftype)
{
    return ftype == 1 ? m_pgn->saveFileName() : QString();
}

bool frmChessBoard::refusesLeaving(const QString &why)
{
    if (!m_state.userPlays())
        return false;
    m_mod.platform().dialogs.message(why);
    return true;
}

bool frmChessBoard::refusesReading()
{
    return refusesLeaving(
        u"You are playing a game on this board; read the PGN file once it has ended."_s);
}

void frmChessBoard::leaveServerGame()
{
    if (!icsMode && gameIndex == 0)
        return;
    const QString leave = leaveCommand();
    if (!leave.isEmpty())
        zSendMsg(leave);
    zEndParms();
    setPanelText(2, QString());
}

void frmChessBoard::mnuPGN_Click()
{
    if (refusesReading())
        return;
    // The file dialog, and the message of a file that can't be read, may outlast the window.
    const QPointer<frmChessBoard> self(this);
    const QString name = zLoadFile(1);
    if (!self)
        return;
    // A board closed meanwhile reads nothing: no chooser opens for it.
    const bool open =
        m_mod.findWindow<frmChessBoard>([this](const frmChessBoard &b) { return &b == this; });
    if (open && !name.isEmpty())
        zLoadPGN(name);
    mnuStorePGN->setEnabled(false);
}

void frmChessBoard::mnuSavePGN_Click()
{
    const QPointer<frmChessBoard> self(this);
    const QString name = zSaveFile(1);
    if (self && !name.isEmpty() && m_mod.zSavePGN(name, m_state.movesRec))
        m_pgn->remember(name);
}

void frmChessBoard::zLoadPGN(const QString &fileName)
{
    m_pgn->load(fileName, id);
}

bool frmChessBoard::waitingForGameChoice() const
{
    return m_pgn->waiting();
}

void frmChessBoard::readChosenGame(const pgnreader::IndexRecord &rec, pgnreader::LineReader &file)
{
    // The board leaves a game it observes or examines: a file's game is a local game.
    leaveServerGame();
    setWindowTitle(rec.white + u" - "_s + rec.black + u"  "_s + rec.result);
    zReadPGNgame(file);
    txtSend->setFocus();
}

void frmChessBoard::zReadPGNgame(pgnreader::LineReader &file)
{
    bool cut = false;
    const QString movetext = pgnreader::readMovetext(file, &cut);
    // A game from a file has no clocks and shows White at the bottom.
    clearPreviousGame(false);
    m_state.zSetupFromLine(m_state.startLine);
    zParsePGN(movetext, cut);
    m_state.sideToMove = 1;
    m_state.movesAhead = true;
    m_state.deviationPly = 0;
    gameLoaded = true;
    reviewMode = true;
}

void frmChessBoard::zParsePGN(const QString &g, bool cut)
{
    zBoardSetup(true);
    const pgnreader::Moves moves = pgnreader::parseMovetext(g);
    const QStringList halfMoves = pgnreader::halfMoves(moves);
    // The replay forgets what the board held of an earlier game, then plays the texts from the
    // start position until one cannot be made; positions are stored only that far.
    const replay::Result played = replay::replayGame(m_state, m_play, halfMoves);

    // The move list shows every move read; the end of the game is the last move played.
    m_marks = MoveListMarks{};
    m_marks.listRows = moves.lastMoveNo;
    m_marks.lastMoveNo = played.lastMoveNo;
    m_marks.lastColumn = played.lastColumn;
    m_state.sideToMove = 1;
    m_state.currentMove = 1;
    grdMoves->cells().zInitMoveGrid();
    m_nav->zFillMoveList();
    grdMoves->cellsChanged(1, MoveGridCells::kRows - 1);
    zFindBottomRow();
    zSetTop(1);
    zStart();

    showReadingStop(BoardPgnReader::stopText(moves, halfMoves, played.plies, cut));
}

void frmChessBoard::showReadingStop(const QString &text)
{
    // The game's own panel: a file's game has no game number to show there, and the other
    // panels stay on view.
    setPanelText(3, text);
}
