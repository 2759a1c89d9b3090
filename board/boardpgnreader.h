#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "board/logic/pgnreader.h"

class modChess;

// Reading games from PGN files for one board window: the open and save dialogs and the folder
// they start in, the index of the file read, the wait for the game chooser's answer, and the
// text that says where reading a game stopped short of its end. What only the board can do
// (refusing while the user plays, taking the chosen game) goes through its hooks.
class BoardPgnReader : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        // A game the user plays is not replaced by a file's: true, after saying so, while one
        // is on.
        std::function<bool()> refusesReading;
        // The chosen game, its file standing at the game's first line: the board reads it.
        std::function<void(const pgnreader::IndexRecord &, pgnreader::LineReader &)> readGame;
    };

    BoardPgnReader(modChess &mod, Hooks hooks, QObject *parent = nullptr);
    ~BoardPgnReader() override;

    // The open and save dialogs ("PGN Files (*.pgn)"), starting in the folder of the last file
    // read or written (gPGNPath); the empty text when cancelled. A game stored is added to the
    // end of the file chosen, so choosing an existing one asks nothing.
    QString openFileName();
    QString saveFileName();
    // A file read or written: its folder is where the next file dialog opens.
    void remember(const QString &fileName);

    // Indexes a file and lists its games in the chooser, which names the board boardId; the
    // choice is awaited without blocking. A file that cannot be read, or holds no game, is said
    // so, and no chooser opens.
    void load(const QString &fileName, int boardId);
    // The chooser's answer is awaited.
    bool waiting() const { return m_waiting; }
    // The games of the file last read.
    const pgnreader::Index &index() const;

    // Where reading a game stopped short of its end, for the status bar: a half-move that
    // could not be played (played of halfMoves were), a token that is no move, or a text cut
    // at the reader's bound; "" when the game was read to its end.
    static QString stopText(const pgnreader::Moves &moves, const QStringList &halfMoves, int played,
                            bool cut);

private:
    QString fileDialog(bool save);
    void choiceChanged();

    modChess &m_mod;
    Hooks m_hooks;
    // Made when a board first reads a file: most boards never do.
    std::unique_ptr<pgnreader::Index> m_index;
    QString m_file; // the file whose games the chooser lists for this board
    QString m_lastFile; // the file last read or written
    bool m_waiting = false;
};
