#include "tools/frmchesshelp.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include "session/logic/awaitedreply.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "widgets/commandline.h"

using namespace Qt::StringLiterals;
using textnum::pixelsFromTwips;
using textnum::twipsFromPixels;

frmChessHelp::frmChessHelp(modChess &mod)
    : ToolWindow(mod, u"frmChessHelp"_s)
    , txtHelpInfo(new QPlainTextEdit(this))
    , txtHelp(new QLineEdit(this))
    , cmdGo(new QPushButton(u"Go"_s, this))
    , cmdClear(new QPushButton(u"Clear"_s, this))
    , cmdExit(new QPushButton(u"Exit"_s, this))
    , chkAuto(new QCheckBox(u"Auto Clear"_s, this))
    , lblRcvData(new QLabel(u"Receiving Data"_s, this))
    , tmrHelp(new QTimer(this))
{
    setWindowTitle(u"Help Panel"_s);
    txtHelpInfo->setObjectName(u"txtHelpInfo"_s);
    txtHelpInfo->setReadOnly(true);
    txtHelpInfo->setUndoRedoEnabled(false);
    txtHelpInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtHelp->setObjectName(u"txtHelp"_s);
    txtHelp->installEventFilter(this);
    cmdGo->setObjectName(u"cmdGo"_s);
    cmdClear->setObjectName(u"cmdClear"_s);
    cmdExit->setObjectName(u"cmdExit"_s);
    chkAuto->setObjectName(u"chkAuto"_s);
    chkAuto->setChecked(true);
    lblRcvData->setObjectName(u"lblRcvData"_s);
    QPalette red = lblRcvData->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblRcvData->setPalette(red);
    lblRcvData->hide();

    connect(cmdGo, &QPushButton::clicked, this, &frmChessHelp::cmdGo_Click);
    connect(cmdClear, &QPushButton::clicked, txtHelpInfo, &QPlainTextEdit::clear);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    HelpState &state = m_mod.toolStates().help;
    connect(&state, &ToolState::changed, this, &frmChessHelp::showState);
    connect(&state, &HelpState::progress, this, [this] {
        lblRcvData->setText(m_mod.toolStates().help.received);
        lblRcvData->show();
    });

    applyStyle();
    // The designed client size, made wider where the log's font needs more room for a page's
    // widest lines; a size the user stored stays as it was.
    resize(std::max(pixelsFromTwips(8505), widthForColumns(kPageColumns)), pixelsFromTwips(5265));
    usePlacement(u"Help"_s, u"chesshelp.def"_s, placement::Keys::PositionAndSize);
    startOneShot(tmrHelp, u"tmrHelp"_s, 100, &frmChessHelp::tmrHelp_Timer);
}

void frmChessHelp::startHandOver()
{
    tmrHelp->start();
}

void frmChessHelp::applyStyle()
{
    styleLogAndInput(txtHelpInfo, m_mod.gColorMain, txtHelp);
}

void frmChessHelp::tmrHelp_Timer()
{
    txtHelp->setFocus();
    if (m_mod.gPendingTopic.isEmpty())
        return;
    txtHelp->setText(m_mod.gPendingTopic);
    m_mod.gPendingTopic.clear();
    cmdGo_Click();
}

void frmChessHelp::cmdGo_Click()
{
    lblRcvData->setText(u"Sending Help Cmd"_s);
    lblRcvData->show();
    zGo();
}

void frmChessHelp::zGo()
{
    if (chkAuto->isChecked())
        txtHelpInfo->clear();
    const QString topic = txtHelp->text();
    // The page and its block count start afresh once the request goes out: a page still
    // arriving during the wait is collected whole, and the new page from its first line.
    modChess &mod = m_mod;
    mod.zRequestListing(ReplyKind::Help, u"Help "_s + topic, [&mod] {
        mod.gHelpLineCount = 0;
        mod.gHelpBlocks = 0;
    });
}

void frmChessHelp::showState()
{
    const HelpState &state = m_mod.toolStates().help;
    zShowHelp(state.lines, int(state.lines.size()));
}

void frmChessHelp::zShowHelp(const QStringList &lines, int n)
{
    n = std::clamp(n, 0, int(lines.size()));
    QString page;
    for (int i = 0; i < n; ++i) {
        QStringView line = lines[i];
        if (line == m_mod.gPrompt)
            continue;
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        page += line;
        page += u'\n';
    }
    if (page.endsWith(u'\n'))
        page.chop(1);
    // The page goes at the end of the log, whatever the user clicked or selected there; its
    // first line is brought into view.
    QTextCursor end(txtHelpInfo->document());
    end.movePosition(QTextCursor::End);
    const bool empty = txtHelpInfo->document()->isEmpty();
    if (!empty)
        end.insertBlock();
    const int startBlock = end.blockNumber();
    end.insertText(page);
    QTextCursor start(txtHelpInfo->document()->findBlockByNumber(startBlock));
    txtHelpInfo->setTextCursor(start);
    txtHelpInfo->verticalScrollBar()->setValue(
        std::min(startBlock, txtHelpInfo->verticalScrollBar()->maximum()));
    lblRcvData->hide();
}

int frmChessHelp::widthForColumns(int columns) const
{
    // A column is as wide as a digit (the pages are laid out for a fixed-width font). The line
    // stands between the document's margins (the right one leaves room for the caret after its
    // last character); the log adds its frame and the scroll bar of a page longer than the
    // view; the window is wider than the log by the layout's allowance.
    const QFontMetricsF metrics(txtHelpInfo->font());
    const qreal line = metrics.horizontalAdvance(QString(columns, u'0'));
    const qreal margins = 2 * txtHelpInfo->document()->documentMargin();
    const int log = int(std::ceil(line + margins)) + 2 * txtHelpInfo->frameWidth()
                    + txtHelpInfo->verticalScrollBar()->sizeHint().width();
    return log + pixelsFromTwips(kLogAllowanceTwips - kFrameWidthTwips);
}

int frmChessHelp::xpOffsetTwips() const
{
    return m_mod.xpStyle ? 135 : 0;
}

void frmChessHelp::resizeEvent(QResizeEvent *event)
{
    ToolWindow::resizeEvent(event);
    if (isMinimized())
        return;
    const int x = xpOffsetTwips();
    const int w = outerWidthTwips();
    const int h = outerHeightTwips();
    // The bottom row is as tall as the font needs; the log takes the rest, never less than a line.
    const int rowHeight = std::max(txtHelp->sizeHint().height(), cmdGo->sizeHint().height());
    const int rowTop = std::max(pixelsFromTwips(h - 780 - x), rowHeight);
    txtHelpInfo->setGeometry(0, 0, pixelsFromTwips(w - kLogAllowanceTwips),
                             std::max(rowTop - 1, rowHeight));
    const int topicWidth = std::max(pixelsFromTwips(1935), txtHelp->sizeHint().width());
    txtHelp->setGeometry(0, rowTop, topicWidth, rowHeight);
    // Each control at its design place, or just after the one before when the font is wider.
    int nextLeft = topicWidth + 4;
    const auto place = [&](QWidget *control, int leftTwips, int dy) {
        const int left = std::max(pixelsFromTwips(leftTwips), nextLeft);
        const int width = std::max(control->sizeHint().width(), pixelsFromTwips(855));
        control->setGeometry(left, rowTop + dy, width, rowHeight - dy);
        nextLeft = left + width + 4;
    };
    place(cmdGo, 2100, 0);
    place(cmdClear, 3015, 0);
    place(cmdExit, 3930, 0);
    place(chkAuto, 5100, pixelsFromTwips(60));
    place(lblRcvData, 6300, pixelsFromTwips(60));
}

bool frmChessHelp::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the topic box requests the topic without the status label.
    if (watched == txtHelp && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            zGo();
            return true;
        }
    }
    return ToolWindow::eventFilter(watched, event);
}
