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
    // Until the panel is written, the note shows what the last page held.
    connect(&mod.toolStates().help, &HelpState::changed, this, [this] {
        const HelpState &state = m_mod.toolStates().help;
        m_note->setText(state.received + u'\n' + state.lines.join(QString()));
    });
}

void frmChessHelp::takeTopic()
{
    topic = m_mod.gPendingTopic;
    m_note->setText(QStringLiteral("Help topic: ") + topic);
}
