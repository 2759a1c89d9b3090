#include "tools/frmchat.h"

#include "session/modchess.h"

frmChat::frmChat(modChess &mod)
    : PlaceholderWindow(mod, QStringLiteral("Chat"), QStringLiteral("frmChat"))
    , xBuddy(mod.gPendingBuddy)
{
    if (!xBuddy.isEmpty())
        setWindowTitle(QStringLiteral("Chat - ") + xBuddy);
}

void frmChat::zWrite(const QString &text, int)
{
    log += text;
    m_note->setText(log.right(2000));
}

void frmChat::applyStyle()
{
    styleNote(m_mod.gColorBackground, m_mod.gColorTell);
}
