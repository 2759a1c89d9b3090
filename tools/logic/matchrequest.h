#pragma once

#include <functional>
#include <optional>
#include <span>

#include <QString>
#include <QStringList>
#include <QStringView>

// The match and seek dialog without its widgets: the request line it sends and the fields it
// keeps between openings.
namespace matchrequest {

// What the dialog's boxes hold when OK is pressed. An index of -1 means the combo box holds a
// typed text that is no item of its list.
struct Request
{
    bool matchMode = false; // a challenge to one player, else a seek ad to everyone
    QString opponent;
    QString time;
    QString increment;
    QString minimum;
    QString maximum;
    bool rated = true;
    bool serverSettings = false; // leave time, rating, colour and type to the server
    int typeIndex = 0;
    QString typeText;
    int colorIndex = 0;
    QString colorText;
};

// "Match <opponent> <time> <inc> [<type> ]r|u[ <colour> ]" (ending in a blank) or
// "Seek <time> <inc> [<type> ]r|u[ <colour> ]<min>-<max>"; only the head with "Use Server
// Setting". Time and increment are sent without surrounding blanks, the rating range as typed.
QString requestLine(const Request &r);

// The fields kept in the settings section "Match", with their values on a first run. The
// dialog's position ("Left", "Top") is kept beside them as every tool window keeps its own.
struct Fields
{
    int Time = 2;
    int Increment = 12;
    int Rated = 1;
    int Server_Settings = 0;
    int Minimum = 0;
    int Maximum = 9999;
    int Color = 0;
    int Type = 0;
};

// The settings keys in the order they are read and written.
struct Key
{
    QString name;
    int Fields::*field;
};
std::span<const Key> keys();

// A number box's or stored value's 16-bit number: the whole text (blanks around it allowed) is
// a decimal number, a fraction rounded half to even, within -32768 to 32767.
std::optional<int> int16Value(QStringView text);

// Reads each stored key on its own (stored returns nothing for a missing key); a missing value
// or one that is no 16-bit number leaves its field as it is.
void readStored(Fields &fields,
                const std::function<std::optional<QString>(const QString &)> &stored);

// The old position file's numbers: Left, Top, Time, Increment, Rated, Server_Settings,
// Minimum, Maximum, Color (no Type). The position is the window's own to read; the rest fill
// the fields. Reading stops at the first value that is no number, the position included.
void readLegacy(Fields &fields, const QStringList &values);

// The items of the two combo boxes.
QStringList colorItems();
QStringList typeItems();

// The index a stored combo value selects: the stored one when it names an item, else the first
// item, so that a request always carries a colour and type the server knows.
int storedIndex(int stored, qsizetype items);

} // namespace matchrequest
