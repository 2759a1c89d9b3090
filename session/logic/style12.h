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

// The fields of a board line from the server: "<12>", the position and the last move (fields 1
// to 29), the flip field, whether the side to move's clock runs, and the lag.
constexpr int kBoardLineFields = 33;

// splitStyle12 for a line from the server. A board line begins with "<12> " once the prompts
// the server put before it are passed over (prompt; none when it is empty): "<12> " further on
// is text, such as a shout that quotes a board line. It has exactly kBoardLineFields fields and
// each field the shape of its place, for with a token too many or too few (a prompt glued in)
// the fields after it would be read shifted, and a field out of its shape can take a board that
// is not its game's. The shapes: eight ranks of eight squares, each "-" or one of
// "PNBRQKpnbrqk"; the side "W" or "B"; the double-push file -1 to 7; the castling rights, the
// flip field and the clock field "0" or "1"; a relation the server gives (-3 to 2); whole numbers
// where numbers stand, the clocks with a fraction allowed; a game number from 1 to the top of the
// int range; players and moves not empty; the move's time in brackets. The values themselves are
// readStyle12's to judge.
bool splitBoardLine(QStringView line, QStringView prompt, Style12Fields &fields);

// A holdings line of a drop game: it begins with "<b1> " once the prompts before it are passed
// over.
bool isHoldingsLine(QStringView line, QStringView prompt);

// Reads split fields into rec: every field, or only Board, SideFlag and Flip when full is false.
// A numeric field that can't be read (no number, a clock beyond Style12Rec::kClockLimit, a move
// number below 1) keeps rec's previous value.
void readStyle12(const Style12Fields &fields, Style12Rec &rec, bool full);

// Parses a board line into rec. False, with rec unchanged, when the line is no board line
// (splitBoardLine; prompt is the server's prompt).
bool parseStyle12(QStringView line, Style12Rec &rec, bool full = true, QStringView prompt = {});
