#include "widgets/menukeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// Whether the key copies text the control holds selected; a password's text is never copied.
bool copiesSelection(const QObject *control, const QKeyEvent &key)
{
    if (!key.matches(QKeySequence::Copy))
        return false;
    if (const auto *line = qobject_cast<const QLineEdit *>(control))
        return line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        return plain->textCursor().hasSelection();
    if (const auto *rich = qobject_cast<const QTextEdit *>(control))
        return rich->textCursor().hasSelection();
    return false;
}

} // namespace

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
    if (event->type() == QEvent::ShortcutOverride) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (isMenuKey(key) && !copiesSelection(watched, key)) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
