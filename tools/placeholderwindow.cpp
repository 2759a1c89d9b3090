/*
 * Builds a titled window whose label says the caption is not available; the ToolWindow base
 * registers it with the session.
 */
#include "tools/placeholderwindow.h"

#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(modChess &mod, const QString &caption, const QString &name)
    : ToolWindow(mod, name)
    , m_note(new QLabel(this))
{
    setWindowTitle(caption);
    m_note->setText(caption + QStringLiteral(" is not available in this version."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    resize(320, 120);
}
