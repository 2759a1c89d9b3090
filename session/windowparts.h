#pragma once

#include <array>
#include <functional>

class QFont;
class QPushButton;
class QWidget;
class modChess;

// The parts the main window and every board window build alike.
namespace windowparts {

// The ten quick-command buttons "1" to "10" (cmdTell0 .. cmdTell9): they take no focus, show
// the commands of gQuickCommands as their tool tips, follow every change of them, and report a
// click with the button's index.
std::array<QPushButton *, 10> quickCommandButtons(QWidget *window, modChess &mod, const QFont &font,
                                                  const std::function<void(int)> &clicked);

} // namespace windowparts
