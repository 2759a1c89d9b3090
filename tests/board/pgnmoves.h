#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// A small reader of PGN files for replay tests: the games of a file with their tags and the
// move texts of their main line.
namespace pgnmoves {

struct Game
{
    QStringList tags; // "[Name "value"]" as written
    QStringList moves; // move texts of the main line
};

// The tag's value, or an empty text.
inline QString tag(const Game &game, QStringView name)
{
    const QString open = QLatin1Char('[') + name.toString() + QLatin1StringView(" \"");
    for (const QString &pair : game.tags) {
        if (pair.startsWith(open))
            return pair.mid(open.size()).section(u'"', 0, 0);
    }
    return {};
}

// The games of a PGN text. Move numbers, comments {...} and ;..., variations (...), NAGs ($1),
// suffixes (e4!?) and glyphs standing alone are left out; the result ends a game's moves, and a
// tag pair after moves opens the next game. Lines starting with "%" (and "#", which one collection
// of test files uses for its own notes) are skipped.
inline QList<Game> gamesOf(QStringView text)
{
    QList<Game> games;
    Game game;
    bool ended = false;
    int depth = 0;
    QString token;
    const auto take = [&] {
        QString t = std::exchange(token, QString());
        if (ended || depth > 0 || t.isEmpty())
            return;
        if (t == u"1-0" || t == u"0-1" || t == u"1/2-1/2" || t == u"*") {
            ended = true;
            return;
        }
        qsizetype digits = 0;
        while (digits < t.size() && t[digits].isDigit())
            ++digits;
        if (digits > 0 && digits < t.size() && t[digits] == u'.') {
            while (digits < t.size() && t[digits] == u'.')
                ++digits;
            t = t.mid(digits);
        }
        while (t.endsWith(u'!') || t.endsWith(u'?'))
            t.chop(1);
        if (!t.isEmpty() && !t.startsWith(u'$'))
            game.moves.append(t);
    };
    const auto skipTo = [&](qsizetype from, QChar stop) {
        const qsizetype at = text.indexOf(stop, from);
        return at < 0 ? text.size() : at;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((i == 0 || text[i - 1] == u'\n') && (c == u'%' || c == u'#')) {
            i = skipTo(i, u'\n');
        } else if (c == u'{') {
            take();
            i = skipTo(i, u'}');
        } else if (c == u';') {
            take();
            i = skipTo(i, u'\n');
        } else if (c == u'(') {
            take();
            ++depth;
        } else if (c == u')') {
            take();
            depth = std::max(0, depth - 1);
        } else if (c == u'[' && depth == 0) {
            take();
            if (!game.moves.isEmpty() || ended) {
                games.append(std::exchange(game, Game()));
                ended = false;
            }
            const qsizetype close = skipTo(i, u']');
            game.tags.append(text.mid(i, close - i + 1).toString());
            i = close;
        } else if (c.isSpace()) {
            take();
        } else {
            token += c;
        }
    }
    take();
    if (!game.tags.isEmpty() || !game.moves.isEmpty())
        games.append(game);
    return games;
}

inline QList<Game> gamesOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return gamesOf(QString::fromUtf8(file.readAll()));
}

} // namespace pgnmoves
