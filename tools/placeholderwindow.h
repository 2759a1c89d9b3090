#pragma once

#include <QLabel>

#include "tools/toolwindow.h"

// A tool window that is not written yet: a titled frame with a note, registered like any window.
class PlaceholderWindow : public ToolWindow
{
    Q_OBJECT
public:
    PlaceholderWindow(modChess &mod, const QString &caption, const QString &name);

protected:
    QLabel *m_note;
};
