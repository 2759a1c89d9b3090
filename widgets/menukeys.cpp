#include "widgets/menukeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

MenuKeys::MenuKeys(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // Only the focused control is offered a key first; the filter follows the focus.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { watch(now); });
    watch(QApplication::focusWidget());
}

void MenuKeys::watch(QWidget *control)
{
    // Installing again only moves the filter to the front, so a control is watched once.
    if (control && control != m_window && control->window() == m_window)
        control->installEventFilter(this);
}

bool MenuKeys::isMenuKey(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (const QAction *action : m_window->actions()) {
        if (!action->isEnabled() || !action->isVisible())
            continue;
        for (const QKeySequence &shortcut : action->shortcuts()) {
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
                return true;
        }
    }
    return false;
}

bool MenuKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && isMenuKey(*static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
