#pragma once

#include <array>

#include <QStringView>

#include "session/logic/records.h"

// The fields 0 to 30 of a board line, field 0 being its "<12>" tag, as views into the line.
struct Style12Fields
{
    static constexpr int kCount = 31;
    std::array<QStringView, kCount> field;
    bool moreFollow = false; // a blank follows field 30: the line carries further fields
    QStringView clockField; // field 31 (whether the clock runs) when the line carries it
};

// Splits a line from its first "<12> " on at single blanks. False when there is no tag or the
// line ends before field 30; field 30 may run to the end of the line (line break included).
bool splitStyle12(QStringView line, Style12Fields &fields);

// splitStyle12 for a line from the server: false also when a field with a fixed shape does not
// have it, for the line would then be read with its fields shifted (a prompt glued in among
// them) or take a board that is not its game's. The shapes: eight ranks of eight squares, each
// "-" or one of "PNBRQKpnbrqk"; the side "W" or "B"; the castling rights "0" or "1"; whole
// numbers where numbers stand, the clocks with a fraction allowed; a game number from 1 to the
// top of the int range; players and moves not empty; the move's time in brackets. The values
// themselves are readStyle12's to judge.
bool splitBoardLine(QStringView line, Style12Fields &fields);

// Reads split fields into rec: every field, or only Board, SideFlag and Flip when full is false.
// A numeric field that can't be read (no number, a clock beyond Style12Rec::kClockLimit, a move
// number below 1) keeps rec's previous value.
void readStyle12(const Style12Fields &fields, Style12Rec &rec, bool full);

// Parses a board line into rec. False, with rec unchanged, when the line is no board line
// (splitBoardLine).
bool parseStyle12(QStringView line, Style12Rec &rec, bool full = true);
