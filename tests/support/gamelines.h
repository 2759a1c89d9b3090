#pragma once

#include <array>
#include <cstdlib>
#include <initializer_list>

#include <QString>
#include <QStringList>

// A game told as the server's board lines. Moves are given by their squares ("e2e4", castling
// as the king's move "e1g1", a drop as "P@f3") and their algebraic text; the lines carry the
// move number, the side to move, the clocks and the verbose move as the server writes them; the
// clock stands in the first position and runs from the first move on.
class GameLines
{
public:
    GameLines(int game, int relation, int minutes = 3,
              const QString &white = QStringLiteral("GuestAAAA"),
              const QString &black = QStringLiteral("GuestBBBB"))
        : m_game(game)
        , m_relation(relation)
        , m_minutes(minutes)
        , m_white(white)
        , m_black(black)
        , m_whiteClock(minutes * 60)
        , m_blackClock(minutes * 60)
    {
        const QString start = QStringLiteral("RNBQKBNRPPPPPPPP") + QString(32, u'-')
                              + QStringLiteral("pppppppprnbqkbnr");
        for (int i = 0; i < 64; ++i)
            m_board[size_t(i)] = start[i];
    }

    // The game's first position.
    QString start() const { return line(QStringLiteral("none"), QStringLiteral("none")); }

    // Plays a move and returns the line of the position after it; each side's clock loses the
    // given seconds on its own move.
    QString play(const QString &squares, const QString &pretty, int seconds = 2)
    {
        QString verbose;
        if (squares.size() >= 4 && squares[1] == u'@') {
            const int to = square(squares.mid(2, 2));
            const QChar piece = whiteToMove() ? squares[0].toUpper() : squares[0].toLower();
            m_board[size_t(to)] = piece;
            verbose = squares[0].toUpper() + QStringLiteral("/@@-") + squares.mid(2, 2);
        } else {
            const int from = square(squares.left(2));
            const int to = square(squares.mid(2, 2));
            const QChar piece = m_board[size_t(from)];
            verbose = piece.toUpper() + u'/' + squares.left(2) + u'-' + squares.mid(2, 2);
            m_board[size_t(to)] = piece;
            m_board[size_t(from)] = u'-';
            if (piece.toLower() == u'k' && (from == 4 || from == 60) && std::abs(to - from) == 2) {
                const bool kingSide = to > from;
                const int rookFrom = kingSide ? from + 3 : from - 4;
                const int rookTo = kingSide ? from + 1 : from - 1;
                m_board[size_t(rookTo)] = m_board[size_t(rookFrom)];
                m_board[size_t(rookFrom)] = u'-';
                verbose = kingSide ? QStringLiteral("o-o") : QStringLiteral("o-o-o");
            }
        }
        if (whiteToMove()) {
            m_whiteClock -= seconds;
        } else {
            m_blackClock -= seconds;
            ++m_moveNumber;
        }
        m_blackToMove = !m_blackToMove;
        return line(verbose, pretty);
    }

    struct Move
    {
        QString squares;
        QString pretty;
        int seconds = 2;
    };
    // Plays the moves in order; returns their lines in order.
    QString play(std::initializer_list<Move> moves)
    {
        QString lines;
        for (const Move &m : moves)
            lines += play(m.squares, m.pretty, m.seconds);
        return lines;
    }

    // The line of the position as it stands, with another move number and side (a take-back
    // as the server tells it, the position itself left to the caller).
    QString at(int moveNumber, bool blackToMove, const QString &verbose, const QString &pretty)
    {
        m_moveNumber = moveNumber;
        m_blackToMove = blackToMove;
        return line(verbose, pretty);
    }

    bool whiteToMove() const { return !m_blackToMove; }
    int moveNumber() const { return m_moveNumber; }
    // The squares a1 first, as a board keeps them.
    QString board() const { return QString(m_board.data(), 64); }

    static int square(const QString &name)
    {
        return (name[1].unicode() - u'1') * 8 + (name[0].unicode() - u'a');
    }

private:
    QString line(const QString &verbose, const QString &pretty) const
    {
        QStringList f{QStringLiteral("<12>")};
        for (int rank = 7; rank >= 0; --rank)
            f << QString(m_board.data() + rank * 8, 8);
        f << (m_blackToMove ? QStringLiteral("B") : QStringLiteral("W")) << QStringLiteral("-1")
          << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("1")
          << QStringLiteral("1") << QStringLiteral("0") << QString::number(m_game) << m_white
          << m_black << QString::number(m_relation) << QString::number(m_minutes)
          << QStringLiteral("0") << QStringLiteral("39") << QStringLiteral("39")
          << QString::number(m_whiteClock) << QString::number(m_blackClock)
          << QString::number(m_moveNumber) << verbose << QStringLiteral("(0:02)") << pretty
          << QStringLiteral("0") << (verbose == u"none" ? QStringLiteral("0") : QStringLiteral("1"))
          << QStringLiteral("0");
        return f.join(u' ') + QStringLiteral("\n\r");
    }

    int m_game;
    int m_relation;
    int m_minutes;
    QString m_white;
    QString m_black;
    int m_whiteClock;
    int m_blackClock;
    int m_moveNumber = 1;
    bool m_blackToMove = false;
    std::array<QChar, 64> m_board{};
};
