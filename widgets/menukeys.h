#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// Lets a window's menu shortcuts (its own actions) work whichever of its controls has the
// focus. Qt first offers a key to the focused control as a shortcut override, and a line edit
// claims the keys of its own editing bindings that way (Ctrl+E end of line, Ctrl+D delete,
// Ctrl+K, ...), so the window's "&Eval Player" (Ctrl+E) never fired from the board's command
// line. This filter sits on the window's focused control and refuses the override for a key
// that an enabled, visible action of the window has as its shortcut; every other key stays the
// control's. The copy key (Ctrl+C, also the board's "Self &Check") stays a text control's while
// it holds a selection, so that selected text is copied; without one the menu item has it. It
// relies on QShortcutMap trying the shortcuts when no widget on the focus chain accepts the
// ShortcutOverride event.
class MenuKeys : public QObject
{
    Q_OBJECT
public:
    // Watches the controls of window; window owns this object.
    explicit MenuKeys(QWidget *window);

    // True when an enabled, visible action of the window has this key as a shortcut.
    bool isMenuKey(const QKeyEvent &key) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *control);

    QWidget *m_window;
};
