#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>

#include "board/boardtools.h"
#include "board/frmchessboard.h"
#include "board/logic/replay.h"
#include "session/modchess.h"

using namespace Qt::StringLiterals;

// Reading a game from a PGN file into the board, and storing the move list as one.

QString frmChessBoard::fileDialog(bool save)
{
    // Both dialogs open in the folder of the last file read or written (gPGNPath), with the
    // name last read or written on this board in the name box when that file is in the folder.
    QString start = m_mod.gPGNPath;
    if (!m_lastFile.isEmpty()
        && QFileInfo(m_lastFile).absolutePath() == QFileInfo(start).absoluteFilePath())
        start = m_lastFile;
    const QString filter = u"PGN Files (*.pgn)"_s;
    platform::Dialogs &dialogs = m_mod.platform().dialogs;
    return save ? dialogs.saveFileName(u"Save As"_s, start, filter)
                : dialogs.openFileName(u"Open"_s, start, filter);
}

void frmChessBoard::rememberPGNFile(const QString &fileName)
{
    // The folder is remembered; the working directory, where the sounds and the help file are
    // found, stays as it is.
    const QFileInfo file(fileName);
    m_lastFile = file.absoluteFilePath();
    m_mod.gPGNPath = file.absolutePath();
}

QString frmChessBoard::zLoadFile(int ftype)
{
    return ftype == 1 ? fileDialog(false) : QString();
}

QString frmChessBoard::zSaveFile(int ftype)
{
    return ftype == 1 ? fileDialog(true) : QString();
}

bool frmChessBoard::refusesReading()
{
    if (!m_state.userPlays())
        return false;
    m_mod.platform().dialogs.message(
        u"You are playing a game on this board; read the PGN file once it has ended."_s);
    return true;
}

void frmChessBoard::mnuPGN_Click()
{
    if (refusesReading())
        return;
    const QString name = zLoadFile(1);
    if (!name.isEmpty())
        zLoadPGN(name);
    mnuStorePGN->setEnabled(false);
}

void frmChessBoard::mnuSavePGN_Click()
{
    const QString name = zSaveFile(1);
    if (!name.isEmpty() && m_mod.zSavePGN(name, m_state.movesRec))
        rememberPGNFile(name);
}

const pgnreader::Index &frmChessBoard::pgnIndex() const
{
    static const pgnreader::Index kNone;
    return m_pgnIndex ? *m_pgnIndex : kNone;
}

void frmChessBoard::zLoadPGN(const QString &fileName)
{
    if (!m_pgnIndex)
        m_pgnIndex = std::make_unique<pgnreader::Index>();
    if (!pgnreader::indexFile(fileName, *m_pgnIndex)) {
        m_mod.platform().dialogs.message(u"Could not read "_s + fileName);
        return;
    }
    rememberPGNFile(fileName);
    m_pgnFile = fileName;
    frmPGN *chooser = m_mod.showTool<frmPGN>();
    chooser->frmCBid = id;
    chooser->placeBesideBoard();
    chooser->fill(fileName, *m_pgnIndex);
    // The wait: the board goes on working, and the chooser's answer arrives as a signal. A second
    // board reading a file meanwhile takes the chooser over, and one answer ends both waits.
    m_mod.zSetPGNChoice(-1);
    m_pgnWaiting = true;
}

void frmChessBoard::pgnChoiceChanged()
{
    const int choice = m_mod.gPGNChoice;
    if (!m_pgnWaiting || choice == -1)
        return;
    m_pgnWaiting = false;
    // A number past this board's own games (the chooser listed another board's file) reads
    // nothing here.
    const pgnreader::Index &index = pgnIndex();
    if (choice < 1 || choice > index.count)
        return;
    // A game may have begun on the board while the chooser was open.
    if (refusesReading())
        return;
    const pgnreader::IndexRecord &rec = index.records[size_t(choice)];
    // A game that does not start from the usual position, or follows other rules, would be
    // replayed wrongly: the board says so and stays as it was.
    const QString notRead = pgnreader::notReadReason(rec);
    if (!notRead.isEmpty()) {
        m_mod.platform().dialogs.message(notRead);
        return;
    }
    QFile file(m_pgnFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_mod.platform().dialogs.message(u"Could not read "_s + m_pgnFile);
        return;
    }
    // The board leaves a game it observes or examines: a file's game is a local game.
    if (icsMode || gameIndex != 0) {
        const QString leave = leaveCommand();
        if (!leave.isEmpty())
            zSendMsg(leave);
        zEndParms();
        setPanelText(2, QString());
    }
    setWindowTitle(rec.white + u" - "_s + rec.black + u"  "_s + rec.result);
    pgnreader::LineReader reader(file);
    pgnreader::skipToLine(reader, rec.startLine);
    zReadPGNgame(reader);
    file.close();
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

    // Where the game stopped short of its end: a move that cannot be played, a token that is
    // no move, a move past the list's end, or a text too long to be a game's.
    QString stop;
    if (played.plies < halfMoves.size()) {
        const QString &text = halfMoves.at(played.plies);
        stop = text.isEmpty() ? u"a missing move"_s : u'"' + text + u'"';
    } else if (!moves.complete()) {
        stop = u'"' + moves.stopToken + u'"';
    }
    if (!stop.isEmpty()) {
        showReadingStop(u"Reading stopped at %1 after %2 half-moves"_s.arg(stop).arg(played.plies));
    } else if (cut) {
        showReadingStop(u"Reading stopped after %1 half-moves: the game's text goes past %2 MB"_s
                            .arg(played.plies)
                            .arg(pgnreader::kMaxMovetext / (1024 * 1024)));
    } else {
        showReadingStop(QString());
    }
}

void frmChessBoard::showReadingStop(const QString &text)
{
    // The game's own panel: a file's game has no game number to show there, and the other
    // panels stay on view.
    setPanelText(3, text);
}
