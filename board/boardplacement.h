#pragma once

#include <QList>
#include <QString>

class QMenuBar;
class QWidget;
struct SharedState;

namespace platform {
class SettingsStore;
}

// Where a board window stands. At start-up its place and size come, in twips, from settings
// section "Board" or, while the settings were never written, from the old position file; a new
// board steps clear of the boards standing at the cascade's offsets; and the window goes there
// when the place lies on its screen, with a size that leaves the whole board on the screen. At
// close the window's place and size go back to the section, which all boards share.
class BoardPlacement
{
public:
    // Read at start-up and used once to place the window, in twips.
    int placeLeft = 0;
    int placeTop = 0;
    int placeWidth = 0;
    int placeHeight = 0;

    // Reads Left, Top, Width and Height of the section; a missing size is the window's own.
    void readSettings(const platform::SettingsStore &settings, const QWidget &window,
                      const QMenuBar &menu);
    // Reads the old position file "ostravine.def" in folder (which ends in "/"): the four
    // values, then the folders of PGN files and of game files. Nothing when there is none.
    void readPositionFile(const QString &folder, SharedState &shared);
    // A new board among others: lefts holds the Left, in twips, of every open board (the new
    // one included) in the order they opened. Each board standing at the running offset moves
    // the offset on by a step, in one pass; with more than one board the new one goes to the
    // offset.
    void cascade(const QList<int> &lefts);
    // Moves the window to the values read and sizes it when they lie on its screen; else it
    // keeps its place and size.
    void place(QWidget &window, const QMenuBar &menu) const;

    // Writes the window's place and size to the section.
    static void save(platform::SettingsStore &settings, const QWidget &window,
                     const QMenuBar &menu);
};
