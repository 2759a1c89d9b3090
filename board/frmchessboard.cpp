#include "board/frmchessboard.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDateTime>

#include "session/frmchessclient.h"
#include "session/modchess.h"

frmChessBoard::frmChessBoard(modChess &mod)
    : QWidget(nullptr)
    , id(int(QDateTime::currentMSecsSinceEpoch() & 0x7FFFFFFF))
    , m_mod(mod)
{
    setObjectName(QStringLiteral("frmChessBoard"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Board"));
    resize(480, 400);
    mod.gMoveAllowed = true;
    mod.registerWindow(this);
}

void frmChessBoard::zEndParms()
{
    m_relation = -100;
}

void frmChessBoard::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The last board to close offers "Board" in the main menu again.
    const auto boards = m_mod.windowsOf<frmChessBoard>();
    const bool last = std::none_of(boards.begin(), boards.end(), [this](frmChessBoard *b) {
        return b != this && b->isVisible();
    });
    if (last && m_mod.mainWindow())
        m_mod.mainWindow()->mnuBoard->setVisible(true);
}
