#pragma once

#include <initializer_list>
#include <utility>

#include <QString>
#include <QStringList>

// Board lines the parser and board tests share.
namespace boardlines {

// Fields 0 to 29 of the start position of game 7, user White to move; the flip field and any
// further fields follow.
inline const QString kHead = QStringLiteral(
    "<12> rnbqkbnr pppppppp -------- -------- -------- -------- PPPPPPPP RNBQKBNR W -1 1 1 1 1 0 "
    "7 GuestAAAA GuestBBBB 1 3 0 39 39 180 180 1 none (0:00) none");

// The squares of the start position, a1 first.
inline const QString kStartBoard =
    QStringLiteral("RNBQKBNRPPPPPPPP--------------------------------pppppppprnbqkbnr");

// The same line with some fields replaced (field numbers count "<12>" as 0).
inline QString withFields(const QString &line,
                          std::initializer_list<std::pair<int, QString>> changes)
{
    QStringList fields = line.split(u' ');
    for (const auto &[k, text] : changes)
        fields[k] = text;
    return fields.join(u' ');
}

// A whole board line as the server ends it, for a game and the user's relation to it; the
// other fields are those of kHead.
inline QString gameLine(int game, int relation)
{
    return withFields(kHead, {{16, QString::number(game)}, {19, QString::number(relation)}})
           + QStringLiteral(" 0 0 0\r\n");
}

} // namespace boardlines
