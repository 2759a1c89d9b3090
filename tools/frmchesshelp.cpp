#include "tools/frmchesshelp.h"

#include "session/modchess.h"

frmChessHelp::frmChessHelp(modChess &mod)
    : PlaceholderWindow(mod, QStringLiteral("FICS Help"), QStringLiteral("frmChessHelp"))
    , tmrHelp(new QTimer(this))
{
    tmrHelp->setObjectName(QStringLiteral("tmrHelp"));
    tmrHelp->setSingleShot(true);
    tmrHelp->setInterval(100);
    connect(tmrHelp, &QTimer::timeout, this, &frmChessHelp::takeTopic);
    tmrHelp->start();
}

void frmChessHelp::takeTopic()
{
    topic = m_mod.gPendingTopic;
    m_note->setText(QStringLiteral("Help topic: ") + topic);
}

void frmChessHelp::applyStyle()
{
    styleNote(m_mod.gColorBackground, m_mod.gColorMain);
}
