#pragma once

// Server text for the benchmarks: random games on several boards at once, chatter between
// them, and the server's answer to "moves" for a game that has just begun.
#include <algorithm>
#include <array>
#include <random>

#include <QString>

#include "tests/support/gamelines.h"

namespace workload {

// Games of random moves: any piece of the side to move goes to any square that is empty or
// holds an opponent's piece other than the king; a game ends after its number of half-moves
// and the next one starts on the same board.
class RandomGames
{
public:
    static constexpr int kMaxGames = 12;

    // games slots (at most kMaxGames) numbered from firstGame on.
    explicit RandomGames(int firstGame, int games = 6)
        : m_firstGame(firstGame)
        , m_games(std::clamp(games, 1, kMaxGames))
    {
        for (int i = 0; i < m_games; ++i)
            restart(i);
    }

    int games() const { return m_games; }

    // The next server text for game slot i: a board line, or a game end and the next start.
    QString next(int i)
    {
        Slot &slot = m_slots[size_t(i)];
        if (!slot.started) {
            slot.started = true;
            return slot.game.start();
        }
        if (slot.plies == 0) {
            const QString end = QStringLiteral("{Game %1 (GuestAAAA vs. GuestBBBB) Game aborted} *")
                                    .arg(slot.number);
            restart(i);
            return end;
        }
        --slot.plies;
        return randomMove(slot.game);
    }

private:
    struct Slot
    {
        GameLines game{0, 0};
        int number = 0;
        int plies = 0;
        bool started = false;
    };

    void restart(int i)
    {
        Slot &slot = m_slots[size_t(i)];
        slot.number = m_firstGame + m_count++ * m_games + i;
        slot.game = GameLines(slot.number, 0, 5);
        slot.plies = std::uniform_int_distribution<int>(60, 160)(m_random);
        slot.started = false;
    }

    QString randomMove(GameLines &game)
    {
        const QString board = game.board();
        const bool white = game.whiteToMove();
        auto own = [white](QChar c) {
            return c != u'-' && c.isUpper() == white;
        };
        std::uniform_int_distribution<int> any(0, 63);
        for (;;) {
            const int from = any(m_random);
            const int to = any(m_random);
            const QChar piece = board[from];
            const QChar target = board[to];
            if (from == to || !own(piece) || own(target) || target.toLower() == u'k')
                continue;
            const QString squares = name(from) + name(to);
            const QChar letter = piece.toUpper();
            const QString capture = target == u'-' ? QString() : QStringLiteral("x");
            const QString pretty =
                letter == u'P'
                    ? (capture.isEmpty() ? name(to) : name(from).left(1) + capture + name(to))
                    : letter + capture + name(to);
            return game.play(squares, pretty, std::uniform_int_distribution<int>(0, 3)(m_random));
        }
    }

    static QString name(int sq) { return QChar(u'a' + sq % 8) + QString::number(sq / 8 + 1); }

    int m_firstGame;
    int m_count = 0;
    int m_games;
    std::array<Slot, kMaxGames> m_slots;
    std::mt19937 m_random{12345};
};

inline QString chatter(int i)
{
    switch (i % 4) {
    case 0:
        return QStringLiteral("bob(1834) tells you: message number %1 for you").arg(i);
    case 1:
        return QStringLiteral("carol(50): channel chatter number %1 with a few words").arg(i);
    case 2:
        return QStringLiteral("eve(C)(2100)[12] kibitzes: thinking about move %1").arg(i);
    default:
        return QStringLiteral("Notification: dave%1 has arrived.").arg(i);
    }
}

// The server's answer to "moves" for a game that has just begun, ending as the server ends it:
// the result line, then a blank line before the prompt.
inline QString moveList(int game)
{
    return QStringLiteral("Movelist for game %1:\n\r\n\r"
                          "GuestAAAA (1500) vs. GuestBBBB (1500) --- Mon Dec 14, 12:00 UTC 2026\n\r"
                          "Unrated blitz match, initial time: 5 minutes, increment: 0 seconds.\n\r"
                          "\n\rMove  GuestAAAA               GuestBBBB\n\r"
                          "----  ---------------------   ---------------------\n\r"
                          "      {Still in progress} *\n\r\n\r")
        .arg(game);
}

} // namespace workload
