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

// Reading a game from a PGN file into the board, and storing the move list as one.

QString frmChessBoard::fileDialog(bool save)
{
    // Both dialogs start in gPGNPath with the name last chosen in either of them.
    const QString start =
        m_lastFileName.isEmpty() ? m_mod.gPGNPath : QDir(m_mod.gPGNPath).filePath(m_lastFileName);
    const QString filter = QStringLiteral("PGN Files (*.pgn)");
    platform::Dialogs &dialogs = m_mod.platform().dialogs;
    const QString name = save ? dialogs.saveFileName(QStringLiteral("Save As"), start, filter)
                              : dialogs.openFileName(QStringLiteral("Open"), start, filter);
    if (!name.isEmpty())
        m_lastFileName = QFileInfo(name).fileName();
    return name;
}

QString frmChessBoard::zLoadFile(int ftype)
{
    const QString name = ftype == 1 ? fileDialog(false) : QString();
    // The folder of the chosen file is remembered; the working directory, where the sounds and
    // the help file are found, stays as it is.
    if (!name.isEmpty())
        m_mod.gPGNPath = QFileInfo(name).absolutePath();
    return name;
}

QString frmChessBoard::zSaveFile(int ftype)
{
    return ftype == 1 ? fileDialog(true) : QString();
}

void frmChessBoard::mnuPGN_Click()
{
    const QString name = zLoadFile(1);
    if (!name.isEmpty())
        zLoadPGN(name);
    mnuStorePGN->setEnabled(false);
}

void frmChessBoard::mnuSavePGN_Click()
{
    const QString name = zSaveFile(1);
    if (!name.isEmpty())
        m_mod.zSavePGN(name, m_state.movesRec);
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
        showReadingStop(QStringLiteral("Could not read ") + fileName);
        return;
    }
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
    const pgnreader::IndexRecord &rec = index.records[size_t(choice)];
    setWindowTitle(rec.white + QStringLiteral(" - ") + rec.black + QStringLiteral("  ")
                   + rec.result);
    QFile file(m_pgnFile);
    if (!file.open(QIODevice::ReadOnly)) {
        showReadingStop(QStringLiteral("Could not read ") + m_pgnFile);
        return;
    }
    pgnreader::LineReader reader(file);
    QString skipped;
    while (reader.lineCount() < rec.startLine - 1 && reader.readLine(skipped)) {
    }
    zReadPGNgame(reader);
    file.close();
    txtSend->setFocus();
}

void frmChessBoard::zReadPGNgame(pgnreader::LineReader &file)
{
    const QString movetext = pgnreader::readMovetext(file);
    // A game from a file has no clocks and shows White at the bottom.
    clearPreviousGame(false);
    m_state.zSetupFromLine(m_state.startLine);
    zParsePGN(movetext);
    m_state.sideToMove = 1;
    m_state.movesAhead = true;
    m_state.deviationPly = 0;
    gameLoaded = true;
    reviewMode = true;
}

void frmChessBoard::zParsePGN(const QString &g)
{
    zBoardSetup(true);
    const pgnreader::Moves moves = pgnreader::parseMovetext(g);
    const QStringList halfMoves = pgnreader::halfMoves(moves);
    // The replay forgets what the board held of an earlier game, then plays the texts from the
    // start position until one cannot be made; positions are stored only that far.
    const replay::Result played = replay::replayGame(m_state, m_play, halfMoves);

    // The move list shows every move read, up to the last one stored.
    m_marks = MoveListMarks{};
    m_marks.listRows = moves.lastMoveNo;
    m_marks.lastMoveNo = moves.lastMoveNo;
    m_marks.lastColumn = moves.lastColumn;
    m_state.sideToMove = 1;
    m_state.currentMove = 1;
    grdMoves->cells().zInitMoveGrid();
    m_nav->zFillMoveList();
    grdMoves->cellsChanged(1, MoveGridCells::kRows - 1);
    zFindBottomRow();
    zSetTop(1);
    zStart();

    // Where the game stopped short: a move that cannot be played, a token the reader does not
    // take, a last token that is no result, or a movetext that gave no move at all.
    QString stop;
    if (played.plies < halfMoves.size())
        stop = halfMoves.at(played.plies);
    else if (!moves.endedOnResult())
        stop = moves.stopToken;
    else if (halfMoves.isEmpty())
        stop = moves.firstPassed;
    showReadingStop(stop.isEmpty() ? QString()
                                   : QStringLiteral("Reading stopped at \"%1\" after %2 half-moves")
                                         .arg(stop)
                                         .arg(played.plies));
}

void frmChessBoard::showReadingStop(const QString &text)
{
    if (text.isEmpty())
        stbGame->clearMessage();
    else
        stbGame->showMessage(text);
}
