/*
 * Builds the menu items, quick-command buttons and command line that the windows share. Each menu
 * and action gets an object name. The actions' triggered signals are connected with mod as the
 * context object, so the lambdas run for mod and the connections end when mod is destroyed. The
 * quick-command buttons keep their tool tips in step with mod.gQuickCommands through mod's
 * quickCommandsChanged signal.
 */
#include "widgets/windowparts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "session/modchess.h"
#include "tools/frmchesshelp.h"
#include "tools/toolwindows.h"
#include "widgets/commandline.h"
#include "widgets/menukeys.h"

using namespace Qt::StringLiterals;

namespace windowparts {

QMenu *menu(QMenuBar *bar, const char16_t *name, const QString &caption)
{
    QMenu *m = bar->addMenu(caption);
    m->setObjectName(QString::fromUtf16(name));
    return m;
}

QAction *item(QMenu *menu, const char16_t *name, const QString &caption,
              const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromUtf16(name));
    action->setShortcut(shortcut);
    return action;
}

QAction *checkItem(QMenu *menu, const char16_t *name, const QString &caption, bool on)
{
    QAction *action = item(menu, name, caption);
    action->setCheckable(true);
    action->setChecked(on);
    return action;
}

void toolItems(QMenu *menu, modChess &mod, QAction *&vars, QAction *&notes)
{
    vars = item(menu, u"mnuVars", u"&Variables"_s);
    notes = item(menu, u"mnuNotes", u"&Notes"_s);
    // Using mod as the context drops the connection together with mod; the lambda only holds a
    // reference to it.
    QObject::connect(vars, &QAction::triggered, &mod, [&mod] { mod.showTool<frmICSVars>(); });
    QObject::connect(notes, &QAction::triggered, &mod, [&mod] { mod.showTool<frmNotes>(); });
}

QAction *optionsItem(QMenu *menu, modChess &mod)
{
    QAction *options = item(menu, u"mnuOptions", u"&Options"_s);
    QObject::connect(options, &QAction::triggered, &mod, [&mod] { mod.showTool<frmOptions>(); });
    return options;
}

QMenu *helpMenu(QMenuBar *bar, const char16_t *name, modChess &mod, QAction *&icHelp,
                QAction *&help, QAction *&about)
{
    QMenu *m = menu(bar, name, u"&Help"_s);
    icHelp = item(m, u"mnuICHelp", u"Quorvalent &Help"_s);
    help = item(m, u"mnuHelp", u"&FICS Help Panel"_s);
    about = item(m, u"mnuAbout", u"&About"_s);
    QObject::connect(icHelp, &QAction::triggered, &mod, &modChess::openHelpFile);
    QObject::connect(help, &QAction::triggered, &mod, [&mod] { mod.showTool<frmChessHelp>(); });
    QObject::connect(about, &QAction::triggered, &mod, &modChess::showAbout);
    return m;
}

void menuShortcuts(QWidget *window, std::initializer_list<QMenu *> menus)
{
    // The window takes each menu's actions as its own, so their shortcuts are matched within the
    // window; MenuKeys is made only after all the actions are added.
    for (QMenu *m : menus)
        window->addActions(m->actions());
    new MenuKeys(window);
}

QAction *exitItem(QMenuBar *bar, QWidget *window)
{
    // Exit is an action on the bar itself rather than in a menu.
    QAction *exit = bar->addAction(u"E&xit"_s);
    exit->setObjectName(u"mnuExit"_s);
    QObject::connect(exit, &QAction::triggered, window, &QWidget::close);
    return exit;
}

std::array<QPushButton *, 10> quickCommandButtons(QWidget *window, modChess &mod, const QFont &font,
                                                  const std::function<void(int)> &clicked)
{
    // The braces start every entry as null; the loop then fills each one.
    std::array<QPushButton *, 10> buttons{};
    for (int i = 0; i < int(buttons.size()); ++i) {
        // The caption counts from 1, while the object name and the reported index count from 0:
        // button "1" is cmdTell0 and reports 0.
        auto *button = new QPushButton(QString::number(i + 1), window);
        button->setObjectName(u"cmdTell%1"_s.arg(i));
        button->setFont(font);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(mod.gQuickCommands[size_t(i)]);
        // clicked is copied into the lambda, so the caller's function need not outlive this call.
        QObject::connect(button, &QPushButton::clicked, window, [clicked, i] { clicked(i); });
        // The button is the context, so this tool-tip refresh is disconnected once the button is
        // deleted.
        QObject::connect(&mod, &modChess::quickCommandsChanged, button,
                         [button, &mod, i] { button->setToolTip(mod.gQuickCommands[size_t(i)]); });
        buttons[size_t(i)] = button;
    }
    return buttons;
}

CommandLine *commandLine(QLineEdit *txtSend, modChess &mod, std::function<QString()> kibitz,
                         std::function<QString()> whisper, std::function<void()> enter)
{
    txtSend->setObjectName(u"txtSend"_s);
    // The field's rounded frame leaves its corners unpainted, so Qt repaints the window behind
    // every change of the field, the text cursor's blink included. Filled with the window's
    // colour first, the field is opaque and a blink repaints the cursor's strip of it alone.
    // (The fill takes the background role; the style still draws the field's inside in Base.)
    txtSend->setBackgroundRole(QPalette::Window);
    txtSend->setAutoFillBackground(true);
    // The callbacks are moved into the CommandLine after it is made on txtSend.
    auto *line = new CommandLine(mod, txtSend);
    line->kibitzText = std::move(kibitz);
    line->whisperText = std::move(whisper);
    line->enter = std::move(enter);
    return line;
}

} // namespace windowparts
