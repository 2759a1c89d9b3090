/*
 * Builds the ten numbered quick-command buttons that windows share. Each button is parented to the
 * given window, uses the given font and takes no focus. Its tool tip is its entry in
 * mod.gQuickCommands and is refreshed on every quickCommandsChanged. A click is passed on as the
 * button's zero-based index.
 */
#include "session/windowparts.h"

#include <QPushButton>

#include "session/modchess.h"

namespace windowparts {

std::array<QPushButton *, 10> quickCommandButtons(QWidget *window, modChess &mod, const QFont &font,
                                                  const std::function<void(int)> &clicked)
{
    std::array<QPushButton *, 10> buttons{};
    for (int i = 0; i < int(buttons.size()); ++i) {
        auto *button = new QPushButton(QString::number(i + 1), window);
        button->setObjectName(QStringLiteral("cmdTell%1").arg(i));
        button->setFont(font);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(mod.gQuickCommands[size_t(i)]);
        QObject::connect(button, &QPushButton::clicked, window, [clicked, i] { clicked(i); });
        // The button is the connection's context object, so Qt drops the connection when the
        // button is destroyed and the lambda never reaches a deleted button.
        QObject::connect(&mod, &modChess::quickCommandsChanged, button,
                         [button, &mod, i] { button->setToolTip(mod.gQuickCommands[size_t(i)]); });
        buttons[size_t(i)] = button;
    }
    return buttons;
}

} // namespace windowparts
