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
    // Until the list is written, the caption and the note show what the last listing held.
    connect(&mod.toolStates().gameList, &GameListState::changed, this, [this] {
        const GameListState &state = m_mod.toolStates().gameList;
        if (!state.caption.isEmpty())
            setWindowTitle(state.caption);
        m_note->setText(QStringLiteral("%1 games of %2").arg(state.rows.size()).arg(state.player));
    });
}

void frmHistory::takePlayer()
{
    player = m_mod.gPendingTopic;
    m_note->setText(QStringLiteral("Games of ") + player);
}
