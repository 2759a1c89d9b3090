#include "tools/frmseek.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "session/frmchessclient.h"
#include "session/logic/positionfile.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "tools/frmhistory.h"
#include "tools/frmmatch.h"

using namespace Qt::StringLiterals;
using textnum::pixelsFromTwips;
using textnum::twipsFromPixels;

namespace {

// The window's borders and caption around its client area, in twips.
constexpr int kFrameWidthTwips = 120;
constexpr int kFrameHeightTwips = 405;
constexpr int kSeekButtonTop = 60;
const QString kSection = u"Seek"_s;

QColor colourOf(int bgr)
{
    return QColor::fromRgb(textnum::rgbFromBgr(bgr));
}

} // namespace

frmSeek::frmSeek(modChess &mod)
    : QWidget(nullptr)
    , cmdSeek(new QPushButton(u"Seek"_s, this))
    , stbSeek(new QStatusBar(this))
    , tmrSeek(new QTimer(this))
    , mnuCmd(new QMenu(u"Player"_s, this))
    , m_mod(mod)
{
    setObjectName(u"frmSeek"_s);
    setAttribute(Qt::WA_DeleteOnClose);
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

    resize(pixelsFromTwips(6000 - kFrameWidthTwips), pixelsFromTwips(5000 - kFrameHeightTwips));
    mod.registerWindow(this);
    formLoad();
    tmrSeek->start();
}

frmSeek::~frmSeek()
{
    m_mod.gSeekWindowOpen = false;
}

int frmSeek::outerWidthTwips() const
{
    return twipsFromPixels(width()) + kFrameWidthTwips;
}

int frmSeek::outerHeightTwips() const
{
    return twipsFromPixels(height()) + kFrameHeightTwips;
}

QPoint frmSeek::pixelPoint(int xTwips, int yTwips)
{
    return {pixelsFromTwips(xTwips), pixelsFromTwips(yTwips)};
}

void frmSeek::setOuterSize(int widthTwips, int heightTwips)
{
    m_sizing = true;
    resize(std::max(pixelsFromTwips(widthTwips - kFrameWidthTwips), 1),
           std::max(pixelsFromTwips(heightTwips - kFrameHeightTwips), 1));
    m_fittedSize = size();
    m_sizing = false;
}

void frmSeek::send(const QString &command)
{
    if (frmChessClient *main = m_mod.mainWindow())
        main->zSendMsg(command);
}

void frmSeek::formLoad()
{
    send(u"Set Seek 0"_s);

    int left = 0;
    int top = 0;
    int width = outerWidthTwips();
    int height = outerHeightTwips();
    if (m_mod.gRegistryOK != u"Yes") {
        QFile file(QDir::current().filePath(u"seek.def"_s));
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList fields = positionFileFields(QString::fromLatin1(file.readAll()));
            int *targets[] = {&left, &top, &width, &height};
            for (qsizetype k = 0; k < 4 && k < fields.size(); ++k) {
                const std::optional<double> v = textnum::tryLeadingNumber(fields[k]);
                if (!v)
                    break;
                *targets[k] = textnum::roundHalfEven(*v);
            }
        }
        placeWindow(left, top, width, height);
    } else {
        zGetReg();
    }

    m_markerSize = zFigCz();
    zSize();
    m_mod.gSeekWindowOpen = true;
    setFocus();
    applyColours();
}

void frmSeek::zGetReg()
{
    int values[] = {0, 0, outerWidthTwips(), outerHeightTwips()};
    const QString keys[] = {u"Left"_s, u"Top"_s, u"Width"_s, u"Height"_s};
    for (int k = 0; k < 4; ++k) {
        const QString text =
            m_mod.platform().settings.get(kSection, keys[k], QString::number(values[k]));
        const std::optional<double> v = textnum::tryLeadingNumber(text);
        if (!v)
            break; // this key and the rest keep what they had
        values[k] = textnum::roundHalfEven(*v);
    }
    placeWindow(values[0], values[1], values[2], values[3]);
}

void frmSeek::placeWindow(int left, int top, int width, int height)
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? s->geometry() : QRect(0, 0, 1024, 768);
    if (left < twipsFromPixels(area.width()) && top < twipsFromPixels(area.height()) && left > 0
        && top > 0) {
        move(pixelsFromTwips(left), pixelsFromTwips(top));
        setOuterSize(width, height);
    } else {
        move(0, 0);
    }
}

void frmSeek::zSaveReg()
{
    auto &settings = m_mod.platform().settings;
    settings.save(kSection, u"Left"_s, QString::number(twipsFromPixels(x())));
    settings.save(kSection, u"Top"_s, QString::number(twipsFromPixels(y())));
    settings.save(kSection, u"Width"_s, QString::number(outerWidthTwips()));
    settings.save(kSection, u"Height"_s, QString::number(outerHeightTwips()));
}

void frmSeek::applyColours()
{
    QPalette p = palette();
    const bool plain = m_mod.gSeekColor != 0;
    p.setColor(QPalette::Window, plain ? QColor(Qt::white) : colourOf(m_mod.gColorBackground));
    p.setColor(QPalette::WindowText, plain ? QColor(Qt::black) : colourOf(m_mod.gColorMain));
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
    m_frame = seekchart::layoutFrame(m_markerSize, m_timeScale,
                                     m_mod.mainWindow() && m_mod.mainWindow()->mnuXP->isChecked());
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
    // The markers act on copies of the ads drawn, so a later listing that fills the shared
    // table cannot change what a click on a marker does.
    const int n = std::clamp(m_mod.gSeekAdCount, 0, int(m_mod.gSeekAds.size()));
    const std::span<SeekAd> ads(m_mod.gSeekAds.data(), size_t(n));
    m_markers = seekchart::placeAds(ads, m_frame);
    m_drawn = QList<SeekAd>(ads.begin(), ads.end());
    setWindowTitle(seekchart::caption(n));
    tmrSeek->start(seekchart::kAfterListingMs);
    m_mod.gSeekAdCount = 0;
    update();
}

void frmSeek::tmrSeek_Timer()
{
    frmChessClient *main = m_mod.mainWindow();
    const seekchart::PollStep step =
        seekchart::pollTick(tmrSeek->interval(), main && main->replies().zAwaitingReply());
    if (step.showSeekButton)
        cmdSeek->show();
    tmrSeek->start(step.nextIntervalMs);
    if (step.sendSought && main) {
        main->zSetstate(6);
        main->zSendMsg(u"sought"_s);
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
        const QColor c = colourOf(m.bgr);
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
    stbSeek->showMessage(i < 0 ? QString() : seekchart::statusText(m_drawn[i]));
}

void frmSeek::keyPressEvent(QKeyEvent *event)
{
    frmChessClient *main = m_mod.mainWindow();
    if (!main)
        return;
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
    main->txtSend->setText(main->txtSend->text() + typed);
    main->txtSend->setCursorPosition(int(main->txtSend->text().size()));
    main->activateWindow();
    main->txtSend->setFocus();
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
    if (frmHistory *history = m_mod.firstWindow<frmHistory>())
        history->tmrHist->start();
    else
        m_mod.showTool<frmHistory>();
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
    if (isMinimized())
        showNormal();
    // Closed by the user: the graph no longer comes back by itself.
    if (!m_programClose && !m_mod.gClosing) {
        if (frmChessClient *main = m_mod.mainWindow())
            main->mnuSeekGrf->setChecked(false);
    }
    m_mod.gSeekWindowOpen = false;
    tmrSeek->stop();
    zSaveReg();
    m_mod.gSeekMute = false;
    event->accept();
    m_mod.dropWindow(this);
}
