#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QStringList>
#include <QStringView>

// The server variables the variables editor shows, how they are read out of a "vars" listing,
// and the "Set" commands that send the user's changes.
namespace icsvars {

constexpr int kNumbers = 7;
constexpr int kSwitches = 26;

struct VarSpec
{
    const char16_t *caption; // shown beside the field and sent in "Set <caption> <value>"
    const char16_t *name; // the variable's name in the listing, before its "="
};

const std::array<VarSpec, kNumbers> &numberVars();
const std::array<VarSpec, kSwitches> &switchVars();

// The values the server last reported; they outlive the window within one run.
struct Values
{
    std::array<int, kNumbers> vals{};
    std::array<int, kSwitches> flags{};
    QString prompt;
};

// The value of a variable named exactly name ("open" is not read from "ropen=1"): the number
// after its "=", rounded to a 16-bit integer; -1 when the name is not in the text.
int findVariable(QStringView text, QStringView name, bool *found);

// Reads a collected listing into values; variables missing from it, and a missing prompt line,
// keep what they had. A switch reads as 1 for any value other than 0.
void parseVars(QStringView text, Values &values);

// A number box's text as the whole number it holds (blanks around it allowed), or nothing.
std::optional<int> wholeNumber(QStringView text);

// Change marks: a number box is changed when the number it starts with differs from the
// server's; the prompt box when its text differs.
bool numberChanged(QStringView boxText, int serverValue);

// The editor's fields as OK finds them: each box's text or tick, and its change mark.
struct Form
{
    std::array<QString, kNumbers> numbers;
    std::array<bool, kNumbers> numberMarks{};
    std::array<bool, kSwitches> ticks{};
    std::array<bool, kSwitches> switchMarks{};
    QString prompt;
    bool promptMark = false;
};

// What OK sends for the marked fields; a field the user never changed is neither sent nor
// named, whatever its box holds (boxes never filled by a listing included).
struct Changes
{
    QStringList lines; // "Set Time 5", "Set Shout 0", ..., "Set Prompt abc" last
    QString newPrompt; // the prompt to look for from now on ("abc "), empty when unchanged
    QStringList refused; // captions of marked number boxes that hold no whole number
};
Changes changes(const Form &form);

// The notes editor: "Set <n> <text>" for each marked note (one the user changed). Servers
// differ in how they keep notes: one puts a note set past its last note into the first free
// place, another moves the later notes up when one is cleared. So the notes set come first,
// in increasing order (each lands where it is meant to, or in the next free place, without
// overwriting one set before it), then the notes cleared, highest first (a clear moves up
// only notes above it, none of which is still to be cleared).
QStringList noteChanges(const std::array<bool, 10> &marked, const std::array<QString, 10> &boxes);

} // namespace icsvars
