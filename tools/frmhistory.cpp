#include "tools/frmhistory.h"

#include "session/modchess.h"

frmHistory::frmHistory(modChess &mod)
    : PlaceholderWindow(mod, QStringLiteral("History"), QStringLiteral("frmHistory"))
    , tmrHist(new QTimer(this))
{
    tmrHist->setObjectName(QStringLiteral("tmrHist"));
    tmrHist->setSingleShot(true);
    tmrHist->setInterval(100);
    connect(tmrHist, &QTimer::timeout, this, &frmHistory::takePlayer);
    tmrHist->start();
}

void frmHistory::takePlayer()
{
    player = m_mod.gPendingTopic;
    m_note->setText(QStringLiteral("Games of ") + player);
}
