#include "tools/placeholderwindow.h"

#include <QVBoxLayout>

#include "session/commandline.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"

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

void PlaceholderWindow::styleNote(int backgroundBgr, int textBgr)
{
    QPalette p = m_note->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(textnum::rgbFromBgr(backgroundBgr)));
    p.setColor(QPalette::WindowText, QColor::fromRgb(textnum::rgbFromBgr(textBgr)));
    m_note->setAutoFillBackground(true);
    m_note->setPalette(p);
    m_note->setFont(CommandLine::consoleFont(m_mod.gMainFont));
}
