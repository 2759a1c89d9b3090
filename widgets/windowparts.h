#pragma once

#include <array>
#include <functional>
#include <initializer_list>

#include <QKeySequence>

class CommandLine;
class QAction;
class QFont;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QString;
class QWidget;
class modChess;

// The parts the main window and every board window build alike: pieces of the menu bar, the
// quick-command buttons and the command line.
namespace windowparts {

// A menu of the bar, and an item of a menu, with the object names they are found by.
QMenu *menu(QMenuBar *bar, const char16_t *name, const QString &caption);
QAction *item(QMenu *menu, const char16_t *name, const QString &caption,
              const QKeySequence &shortcut = {});
QAction *checkItem(QMenu *menu, const char16_t *name, const QString &caption, bool on);

// "&Variables" and "&Notes" (mnuVars, mnuNotes), which open the server variables editor and
// the notes editor.
void toolItems(QMenu *menu, modChess &mod, QAction *&vars, QAction *&notes);
// "&Options" (mnuOptions), which opens the options dialog.
QAction *optionsItem(QMenu *menu, modChess &mod);

// The "&Help" menu: the program's help file, the server's help panel and the About box.
QMenu *helpMenu(QMenuBar *bar, const char16_t *name, modChess &mod, QAction *&icHelp,
                QAction *&help, QAction *&about);
// The shortcuts of these menus' items work while window or any of its controls has the focus.
void menuShortcuts(QWidget *window, std::initializer_list<QMenu *> menus);

// "E&xit" (mnuExit) on the bar itself: closes window.
QAction *exitItem(QMenuBar *bar, QWidget *window);

// The ten quick-command buttons "1" to "10" (cmdTell0 .. cmdTell9): they take no focus, show
// the commands of gQuickCommands as their tool tips, follow every change of them, and report a
// click with the button's index.
std::array<QPushButton *, 10> quickCommandButtons(QWidget *window, modChess &mod, const QFont &font,
                                                  const std::function<void(int)> &clicked);

// The command line's keys on txtSend: F7 and F8 put in the texts kibitz and whisper give,
// Enter calls enter.
CommandLine *commandLine(QLineEdit *txtSend, modChess &mod, std::function<QString()> kibitz,
                         std::function<QString()> whisper, std::function<void()> enter);

} // namespace windowparts
