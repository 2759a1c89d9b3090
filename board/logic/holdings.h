#pragma once

#include <array>

#include <QString>
#include <QStringView>

// The pieces in hand of a bughouse or drop game, from a holdings line such as
// "<b1> game 12 white [QNP] black [bb]".
struct Holdings
{
    // Kinds in the order queen, rook, bishop, knight, pawn.
    static constexpr int kKinds = 5;
    // By colour (0 White, 1 Black), then kind.
    std::array<std::array<int, kKinds>, 2> count{};
    // Each side's bracketed text as it stands, brackets included ("" when the line has none).
    std::array<QString, 2> label;
};

// Reads the first two bracket pairs of a holdings line: each run of piece letters (q, r, b, n,
// p in any case) counts up to the first other character. False, with holdings unchanged, when
// the line has no "[".
bool parseHoldings(QStringView line, Holdings &holdings);
