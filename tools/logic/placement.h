#pragma once

#include <optional>

#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform {
class SettingsStore;
}

// Where a tool window opens: Left, Top, Width and Height in twips, read from the window's
// settings section, or from its old position file while the settings have never been written.
namespace placement {

struct Stored
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Stored &) const = default;
};

// How many of Left, Top, Width, Height a window keeps: 2 (position) or 4 (position and size).
enum class Keys
{
    Position = 2,
    PositionAndSize = 4
};

// A 16-bit number as a stored field holds it: the text's leading number rounded half to even;
// nothing when the text starts with no number or the value lies outside -32768..32767.
std::optional<int> fieldInt16(QStringView text);

// The fields of the old position file `defFile` (relative to the current directory), read up
// to maxBytes; nothing when the file cannot be opened. A tool window's file holds a few numbers;
// the board's also names two folders, so it may run longer.
constexpr qint64 kPositionFileLimit = 4096;
std::optional<QStringList> positionFile(const QString &defFile,
                                        qint64 maxBytes = kPositionFileLimit);

// The numbers of an old position file's text, in order, up to count of them; reading stops at
// the first field that is not a 16-bit number (the ones before it are kept).
QList<int> positionFileNumbers(QStringView text, int count);

// Reads the placement. While the settings were never written (registryWritten false) the old
// position file `defFile` in the current directory gives the values when it exists, and the
// others keep those of start; else the section's keys, each defaulting to start's value, with
// reading stopping at the first key that is not a 16-bit number (it and the rest stay as in
// start).
Stored load(const platform::SettingsStore &settings, bool registryWritten, const QString &section,
            const QString &defFile, Keys keys, const Stored &start);

// Writes Left, Top (and Width, Height) as decimal text.
void save(platform::SettingsStore &settings, const QString &section, Keys keys,
          const Stored &value);

// Where the window goes on a screen of screenWidth by screenHeight twips. A position with Left
// below the screen width and Top below its height is taken when both are at least 1 (with the
// size when the window keeps one); any other stored position opens the window at (0, 0) with its
// size unchanged.
struct Placed
{
    int left = 0;
    int top = 0;
    std::optional<int> width;
    std::optional<int> height;

    bool operator==(const Placed &) const = default;
};
Placed fit(const Stored &stored, Keys keys, int screenWidth, int screenHeight);

// Where a window that belongs to a board opens (any one unit for all values): on the board's
// right when the board's centre lies in the left half of the screen, else on its left, top edges
// aligned; then pulled onto the screen sideways (Left at least 0, the right edge at most the
// screen's). Top is the board's, whatever it is.
struct Point
{
    int left = 0;
    int top = 0;

    bool operator==(const Point &) const = default;
};
Point besideBoard(int boardLeft, int boardTop, int boardWidth, int windowWidth, int screenWidth);

// The least size, in pixels, a stored size makes a window.
constexpr QSize kLeastSize(240, 180);

// The place and size, in pixels, a window takes from stored values, so that no stored value can
// make it larger than the screen or lose it: a size of 0 or less either way is no size (the
// current one stays); a size is kept between least and the size of the screen's available area
// (the area wins where it is the smaller); the top-left corner is kept within that area.
QRect onScreen(const QPoint &at, const QSize &size, const QSize &current, const QRect &area,
               const QSize &least = kLeastSize);

} // namespace placement
