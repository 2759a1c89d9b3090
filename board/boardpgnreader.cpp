#include "board/boardpgnreader.h"

#include <QFile>
#include <QFileInfo>

#include "board/boardtools.h"
#include "session/modchess.h"

using namespace Qt::StringLiterals;

BoardPgnReader::BoardPgnReader(modChess &mod, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_mod(mod)
    , m_hooks(std::move(hooks))
{
    connect(&mod, &modChess::pgnChoiceChanged, this, &BoardPgnReader::choiceChanged);
}

BoardPgnReader::~BoardPgnReader() = default;

QString BoardPgnReader::fileDialog(bool save)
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

QString BoardPgnReader::openFileName()
{
    return fileDialog(false);
}

QString BoardPgnReader::saveFileName()
{
    return fileDialog(true);
}

void BoardPgnReader::remember(const QString &fileName)
{
    // The folder is remembered; the working directory, where the sounds and the help file are
    // found, stays as it is.
    const QFileInfo file(fileName);
    m_lastFile = file.absoluteFilePath();
    m_mod.gPGNPath = file.absolutePath();
}

const pgnreader::Index &BoardPgnReader::index() const
{
    static const pgnreader::Index kNone;
    return m_index ? *m_index : kNone;
}

void BoardPgnReader::load(const QString &fileName, int boardId)
{
    if (!m_index)
        m_index = std::make_unique<pgnreader::Index>();
    if (!pgnreader::indexFile(fileName, *m_index)) {
        m_mod.platform().dialogs.message(u"Could not read "_s + fileName);
        return;
    }
    remember(fileName);
    // A file without a game opens no chooser: there is nothing to choose.
    if (m_index->count == 0) {
        m_mod.platform().dialogs.message(u"No games in "_s + fileName);
        return;
    }
    m_file = fileName;
    frmPGN *chooser = m_mod.showTool<frmPGN>();
    chooser->frmCBid = boardId;
    chooser->fill(fileName, *m_index);
    chooser->placeBesideBoard();
    // The wait: the board goes on working, and the chooser's answer arrives as a signal. A second
    // board reading a file meanwhile takes the chooser over, and one answer ends both waits.
    m_mod.zSetPGNChoice(-1);
    m_waiting = true;
}

void BoardPgnReader::choiceChanged()
{
    const int choice = m_mod.gPGNChoice;
    if (!m_waiting || choice == -1)
        return;
    m_waiting = false;
    // A number past this board's own games (the chooser listed another board's file) reads
    // nothing here.
    const pgnreader::Index &games = index();
    if (choice < 1 || choice > games.count)
        return;
    // A game may have begun on the board while the chooser was open.
    if (m_hooks.refusesReading && m_hooks.refusesReading())
        return;
    const pgnreader::IndexRecord &rec = games.records[size_t(choice)];
    // A game that does not start from the usual position, or follows other rules, would be
    // replayed wrongly: the board says so and stays as it was.
    const QString notRead = pgnreader::notReadReason(rec);
    if (!notRead.isEmpty()) {
        m_mod.platform().dialogs.message(notRead);
        return;
    }
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        m_mod.platform().dialogs.message(u"Could not read "_s + m_file);
        return;
    }
    pgnreader::LineReader reader(file);
    pgnreader::skipToLine(reader, rec.startLine);
    if (m_hooks.readGame)
        m_hooks.readGame(rec, reader);
}

QString BoardPgnReader::stopText(const pgnreader::Moves &moves, const QStringList &halfMoves,
                                 int played, bool cut)
{
    // A move that cannot be played, a token that is no move, a move past the list's end, or a
    // text too long to be a game's.
    QString stop;
    if (played < halfMoves.size()) {
        const QString &text = halfMoves.at(played);
        stop = text.isEmpty() ? u"a missing move"_s : u'"' + text + u'"';
    } else if (!moves.complete()) {
        stop = u'"' + moves.stopToken + u'"';
    }
    if (!stop.isEmpty())
        return u"Reading stopped at %1 after %2 half-moves"_s.arg(stop).arg(played);
    // A text cut after the main line's result lost no move.
    if (cut && moves.stopToken.isEmpty())
        return u"Reading stopped after %1 half-moves: the game's text goes past %2 MB"_s.arg(played)
            .arg(pgnreader::kMaxMovetext / (1024 * 1024));
    return {};
}
