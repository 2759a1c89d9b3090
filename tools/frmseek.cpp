#include "tools/frmseek.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "session/frmchessclient.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "tools/frmhistory.h"
#include "tools/frmmatch.h"
#include "widgets/bgrcolor.h"

using namespace Qt::StringLiterals;
using textnum::pixelsFromTwips;

namespace {

constexpr int kSeekButtonTop = 60;

} // namespace

frmSeek::frmSeek(modChess &mod)
    : ToolWindow(mod, u"frmSeek"_s)
    , cmdSeek(new QPushButton(u"Seek"_s, this))
    , stbSeek(new QStatusBar(this))
    , tmrSeek(new QTimer(this))
    , mnuCmd(new QMenu(u"Player"_s, this))
{
    setWindowTitle(u"Seek Graph"_s);
    setFont(QFont(u"Arial"_s, 7));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    cmdSeek->setObjectName(u"cmdSeek"_s);
    cmdSeek->setFocusPolicy(Qt::NoFocus); // typing goes on reaching the window
    cmdSeek->hide();
    connect(cmdSeek, &QPushButton::clicked, this, &frmSeek::cmdSeek_Click);
    stbSeek->setObjectName(u"stbSeek"_s);
    stbSeek->setSizeGripEnabled(false);
    tmrSeek->setObjectName(u"tmrSeek"_s);
    tmrSeek->setInterval(seekchart::kFirstPollMs);
    connect(tmrSeek, &QTimer::timeout, this, &frmSeek::tmrSeek_Timer);

    mnuCmd->setObjectName(u"mnuCmd"_s);
    auto item = [this](const QString &name, const QString &text) {
        QAction *a = mnuCmd->addAction(text);
        a->setObjectName(name);
        return a;
    };
    mnuFinger = item(u"mnuFinger"_s, u"Finger"_s);
    mnuAssess = item(u"mnuAssess"_s, u"Assess"_s);
    mnuHistory = item(u"mnuHistory"_s, u"History"_s);
    mnuBar = mnuCmd->addSeparator();
    mnuBar->setObjectName(u"mnuBar"_s);
    mnuMatch = item(u"mnuMatch"_s, u"Match"_s);
    mnuPlay = item(u"mnuPlay"_s, u"Play"_s);
    connect(mnuFinger, &QAction::triggered, this, [this] { send(u"fi "_s + m_selectedPlayer); });
    connect(mnuAssess, &QAction::triggered, this, [this] { send(u"ass "_s + m_selectedPlayer); });
    connect(mnuHistory, &QAction::triggered, this, &frmSeek::mnuHistory_Click);
    connect(mnuMatch, &QAction::triggered, this, &frmSeek::mnuMatch_Click);
    connect(mnuPlay, &QAction::triggered, this, [this] { send(u"Play "_s + m_selectedPlayer); });
    // Each complete listing is drawn.
    connect(&mod.toolStates().seek, &SeekState::changed, this, &frmSeek::zGraph);
    if (frmChessClient *main = mod.mainWindow())
        connect(&main->tcpClient(), &platform::Socket::connected, this, &frmSeek::pollAfresh);

    resizeOuterTwips(6000, 5000);
    formLoad();
    tmrSeek->start();
}

frmSeek::~frmSeek()
{
    m_mod.gSeekWindowOpen = false;
}

QPoint frmSeek::pixelPoint(int xTwips, int yTwips)
{
    return {pixelsFromTwips(xTwips), pixelsFromTwips(yTwips)};
}

void frmSeek::setOuterSize(int widthTwips, int heightTwips)
{
    m_sizing = true;
    resizeOuterTwips(widthTwips, heightTwips);
    m_fittedSize = size();
    m_sizing = false;
}

void frmSeek::send(const QString &command)
{
    m_mod.zSendMsg(command);
}

bool frmSeek::sessionStarted() const
{
    frmChessClient *main = m_mod.mainWindow();
    return main && !main->dispatcher().loginPromptsLive();
}

void frmSeek::formLoad()
{
    // The server stops pushing seek ads into the console. At the login prompts the command
    // would be taken for the handle or the password: the first poll of the session sends it.
    if (sessionStarted())
        m_seekOffSent = m_mod.zSendMsg(u"Set Seek 0"_s);
    usePlacement(u"Seek"_s, u"seek.def"_s, placement::Keys::PositionAndSize);
    m_markerSize = zFigCz();
    zSize();
    m_mod.gSeekWindowOpen = true;
    setFocus();
    applyColours();
}

void frmSeek::applyColours()
{
    QPalette p = palette();
    const bool plain = m_mod.gSeekColor != 0;
    p.setColor(QPalette::Window, plain ? QColor(Qt::white) : colorOf(m_mod.gColorBackground));
    p.setColor(QPalette::WindowText, plain ? QColor(Qt::black) : colorOf(m_mod.gColorMain));
    setPalette(p);
    update();
}

void frmSeek::applyStyle()
{
    applyColours();
    zSize();
}

int frmSeek::zFigCz()
{
    const seekchart::CellScale s = seekchart::figureCell(outerWidthTwips(), outerHeightTwips());
    m_timeScale = s.timeScale;
    QFont f = stbSeek->font();
    f.setPointSizeF(std::max(s.statusPoints, 1.0));
    stbSeek->setFont(f);
    return s.cell;
}

void frmSeek::zSize()
{
    m_frame = seekchart::layoutFrame(m_markerSize, m_timeScale, m_mod.xpStyle);
    setOuterSize(m_frame.outerWidth, m_frame.outerHeight);
    cmdSeek->adjustSize();
    cmdSeek->move(pixelsFromTwips(m_frame.rightX) - cmdSeek->width(),
                  pixelsFromTwips(kSeekButtonTop));
    setFocus();
    update();
}

void frmSeek::zGraph()
{
    if (m_resizePending) {
        m_markerSize = zFigCz();
        zSize();
        m_resizePending = false;
    }
    // The markers act on the ads of the listing drawn, kept here: a later listing that fills
    // the shared table cannot change what a click on a marker does.
    m_drawn = m_mod.toolStates().seek.ads;
    m_markers = seekchart::placeAds(std::span(m_drawn.data(), size_t(m_drawn.size())), m_frame);
    setWindowTitle(seekchart::caption(m_drawn.size()));
    tmrSeek->start(seekchart::kAfterListingMs);
    m_unanswered = 0;
    m_pollOut = false;
    m_mod.gSeekAdCount = 0;
    update();
}

void frmSeek::pollAfresh()
{
    m_unanswered = 0;
    m_pollOut = false;
    m_seekOffSent = false;
    if (!tmrSeek->isActive()) {
        m_statusText.clear();
        stbSeek->clearMessage();
        tmrSeek->start(seekchart::kPollMs);
    }
}

void frmSeek::tmrSeek_Timer()
{
    frmChessClient *main = m_mod.mainWindow();
    // The latest poll is no longer awaited and drew nothing. The server answers in order, so
    // its listing, had it held one this window reads, came before any later command's reply
    // and was drawn; it counts as unanswered only when its reply came (the server has sent
    // text since), not when the server has said nothing at all.
    if (m_pollOut && !m_mod.awaiting(ReplyKind::Sought)) {
        m_pollOut = false;
        if (m_mod.soughtReplyHeard)
            ++m_unanswered;
    }
    const seekchart::PollStep step = seekchart::pollTick(
        tmrSeek->interval(), main && main->replies().zAwaitingReply(), m_unanswered);
    if (step.showSeekButton)
        cmdSeek->show();
    if (step.stop) {
        tmrSeek->stop();
        m_statusText = u"No seek list this window can read came back; it has stopped asking."_s;
        stbSeek->showMessage(m_statusText);
        return;
    }
    tmrSeek->start(step.nextIntervalMs);
    // Nothing goes out before the session has started: at the login prompts a poll would be
    // taken for the handle or the password.
    if (step.sendSought && main && sessionStarted()) {
        if (!m_seekOffSent)
            m_seekOffSent = main->zSendMsg(u"Set Seek 0"_s);
        m_mod.soughtReplyHeard = false;
        Request poll;
        poll.kind = ReplyKind::Sought;
        poll.command = u"sought"_s;
        m_pollOut = m_mod.zSendRequest(poll);
    }
}

void frmSeek::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (m_frame.cell <= 0)
        return;
    const QColor ink = palette().color(QPalette::WindowText);
    auto px = [](double twips) {
        return twips / textnum::kTwipsPerPixel;
    };

    // The frame: axis, zone lines and labels.
    p.setFont(font());
    const QFontMetricsF fm(font());
    p.setPen(ink);
    // Lines on whole pixels, so they stay one crisp pixel wide.
    p.drawLine(pixelPoint(m_frame.halfCell, m_frame.bottomY),
               pixelPoint(m_frame.rightX, m_frame.bottomY));
    for (int x : {m_frame.x3, m_frame.x15})
        p.drawLine(pixelPoint(x, m_frame.bottomY), pixelPoint(x, m_frame.topY));
    const int labelHeight = textnum::roundHalfEven(fm.height() * textnum::kTwipsPerPixel);
    const double labelWidth = fm.horizontalAdvance(u"2000"_s);
    for (int z : {2000, 1000}) {
        const double y = px(seekchart::ratingLabelY(z, m_frame.cell, labelHeight));
        const double x = px(outerWidthTwips()) - labelWidth - px(180);
        p.drawText(QPointF(x, y + fm.ascent()), u' ' + QString::number(z));
    }
    for (const auto &[x, text] : {std::pair{m_frame.x3, u"3"_s}, std::pair{m_frame.x15, u"15"_s}})
        p.drawText(QPointF(px(x) - fm.horizontalAdvance(text) / 2, px(15) + fm.ascent()), text);

    // The markers.
    p.setRenderHint(QPainter::Antialiasing);
    const double d = px(m_frame.cell);
    for (const seekchart::Marker &m : m_markers) {
        const QColor c = colorOf(m.bgr);
        p.setPen(QPen(c, 1.5));
        p.setBrush(m.filled ? QBrush(c) : Qt::NoBrush);
        p.drawEllipse(QPointF(px(m.x), px(m.y)), d / 2 - 0.75, d / 2 - 0.75);
    }
}

void frmSeek::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_sizing && size() != m_fittedSize)
        m_resizePending = true;
    const int h = stbSeek->sizeHint().height();
    stbSeek->setGeometry(0, height() - h, width(), h);
}

qsizetype frmSeek::adAt(const QPointF &pixelPos) const
{
    return seekchart::hitTest(m_markers, pixelPos.x() * textnum::kTwipsPerPixel,
                              pixelPos.y() * textnum::kTwipsPerPixel, m_frame.cell);
}

void frmSeek::mousePressEvent(QMouseEvent *event)
{
    const qsizetype i = adAt(event->position());
    if (i < 0)
        return;
    if (event->button() == Qt::LeftButton) {
        send(u"Play "_s + QString::number(m_drawn[i].AdNumber));
        return;
    }
    m_selectedPlayer = seekchart::menuPlayer(m_drawn[i].Player);
    mnuCmd->popup(event->globalPosition().toPoint());
}

void frmSeek::mouseMoveEvent(QMouseEvent *event)
{
    const qsizetype i = adAt(event->position());
    stbSeek->showMessage(i < 0 ? m_statusText : seekchart::statusText(m_drawn[i]));
}

void frmSeek::keyPressEvent(QKeyEvent *event)
{
    frmChessClient *main = m_mod.mainWindow();
    if (!main)
        return;
    // Alt+letter is a menu key and Ctrl+letter a shortcut, not typing: the window has no menu
    // and no shortcut of its own, so they do nothing here.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Printable characters go on in the command line; control characters (Enter, Backspace,
    // Escape...) would only end up inside a command as text.
    QString typed;
    for (QChar c : event->text()) {
        if (c.isPrint())
            typed += c;
    }
    if (typed.isEmpty() && event->text().isEmpty()) {
        QWidget::keyPressEvent(event); // a modifier or navigation key alone
        return;
    }
    main->activateWindow();
    main->appendToCommandLine(typed);
    event->accept();
}

void frmSeek::cmdSeek_Click()
{
    setFocus();
    frmMatch::zOpen(m_mod, false);
}

void frmSeek::mnuHistory_Click()
{
    m_mod.gPendingTopic = m_selectedPlayer;
    m_mod.handOverTopic<frmHistory>();
}

void frmSeek::mnuMatch_Click()
{
    frmMatch *match = frmMatch::zOpen(m_mod, true);
    match->txtOpp->setText(m_selectedPlayer);
}

void frmSeek::zUnloadByProgram()
{
    m_programClose = true;
    close();
}

void frmSeek::closeEvent(QCloseEvent *event)
{
    // Closed by the user: the graph no longer comes back by itself.
    if (!m_programClose && !m_mod.gClosing) {
        if (frmChessClient *main = m_mod.mainWindow())
            main->setSeekGraphWanted(false);
    }
    m_mod.gSeekWindowOpen = false;
    tmrSeek->stop();
    ToolWindow::closeEvent(event); // a minimised window is restored before its placement is saved
}
