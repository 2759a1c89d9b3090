#pragma once

#include <QString>
#include <QStringList>

// A game's move list as the server sends it in reply to "moves": the title, the
// header with both players and the date, the match line, the columns, one line per move
// number and the result line, each ended the server's way (LF CR).
namespace movelistlines {

struct Game
{
    int number = 21;
    QString white = QStringLiteral("GuestAAAA");
    QString black = QStringLiteral("GuestBBBB");
    QString whiteElo = QStringLiteral("1501");
    QString blackElo = QStringLiteral("1499");
    QString match =
        QStringLiteral("Rated blitz match, initial time: 3 minutes, increment: 0 seconds.");
    QString result = QStringLiteral("{Still in progress} *");
};

// The header line of the list.
inline QString header(const Game &game)
{
    return game.white + QStringLiteral(" (") + game.whiteElo + QStringLiteral(") vs. ") + game.black
           + QStringLiteral(" (") + game.blackElo
           + QStringLiteral(") --- Sun Jan 12, 14:33 PST 2025");
}

// The reply for the half-moves given (White's move 1, Black's move 1, ...).
inline QString listing(const Game &game, const QStringList &halfMoves)
{
    const QString end = QStringLiteral("\n\r");
    QString text = end + QStringLiteral("Movelist for game ") + QString::number(game.number) + u':'
                   + end + end + header(game) + end + game.match + end + end
                   + QStringLiteral("Move  ") + game.white.leftJustified(24) + game.black + end
                   + QStringLiteral("----  ---------------------   ---------------------") + end;
    for (qsizetype i = 0; i < halfMoves.size(); i += 2) {
        text += QString::number(i / 2 + 1).rightJustified(3) + QStringLiteral(".  ")
                + halfMoves[i].leftJustified(8) + QStringLiteral("(0:00)");
        if (i + 1 < halfMoves.size())
            text += QStringLiteral("     ") + halfMoves[i + 1].leftJustified(8)
                    + QStringLiteral("(0:00)");
        text += end;
    }
    return text + QStringLiteral("      ") + game.result + end + end;
}

// The reply to "smoves": the same list without its title, as servers send a stored game's.
inline QString untitledListing(const Game &game, const QStringList &halfMoves)
{
    const QString text = listing(game, halfMoves);
    return text.mid(text.indexOf(QStringLiteral("\n\r"), 2));
}

} // namespace movelistlines
