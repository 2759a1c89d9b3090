#include "board/frmchessboard.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTime>

#include "board/boardmouse.h"
#include "board/boardtools.h"
#include "board/logic/movelistload.h"
#include "board/logic/replay.h"
#include "board/movelabel.h"
#include "board/piecesets.h"
#include "session/commandline.h"
#include "session/frmchessclient.h"
#include "session/logic/positionfile.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "session/windowframe.h"
#include "tools/frmchesshelp.h"
#include "tools/toolwindows.h"

using textnum::leadingInt;
using textnum::pixelsFromTwips;
using textnum::twipsFromPixels;

namespace {

const QString kSection = QStringLiteral("Board");
const QString kCaption = QStringLiteral("Quorvalent - Board");

// The place and client size a board keeps when no stored placement applies.
constexpr int kDesignLeft = 5940;
constexpr int kDesignTop = 1800;
constexpr int kDesignClientWidth = 7590;
constexpr int kDesignClientHeight = 8775;
// New boards step down and right by this much from boards already standing there.
constexpr int kCascadeStep = 300;
// An old position file is small; a larger file is read no further.
constexpr qint64 kPositionFileLimit = 64 * 1024;

// The least a board window needs around eight of the smallest squares.
constexpr int kMinSquare = boardlayout::kMinSquare;
constexpr int kExtraWidth = boardlayout::kExtraWidth;
constexpr int kExtraHeight = boardlayout::kExtraHeight;
constexpr int kCommandLineHeight = 21;
constexpr int kStatusHeight = 17;
constexpr int kClockInterval = 100; // ms between looks at the second of the day

// A navigation button's picture: a triangle pointing left or right, with a bar before it for
// the buttons that go to the start or the end.
QIcon navigationIcon(bool right, bool bar)
{
    QPixmap pixmap(11, 11);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double tip = right ? 10.5 : 0.5;
    const double base = right ? (bar ? 3.5 : 2.5) : (bar ? 7.5 : 8.5);
    painter.drawPolygon(QPolygonF{QPointF(base, 0.5), QPointF(tip, 5.5), QPointF(base, 10.5)});
    if (bar)
        painter.fillRect(right ? QRectF(8.5, 0.5, 2, 10) : QRectF(0.5, 0.5, 2, 10), Qt::black);
    painter.end();
    return QIcon(pixmap);
}

// Whole seconds since midnight, the pace of the clocks.
int secondOfDay()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

} // namespace

frmChessBoard::frmChessBoard(modChess &mod)
    : QWidget(nullptr)
    , m_mod(mod)
    , gameIndex(m_state.gameIndex)
    , id(m_state.id)
    , icsMode(m_play.icsMode)
    , noPlay(m_play.noPlay)
    , gameLoaded(m_play.gameLoaded)
    , dropGame(m_play.dropGame)
    , lastMoveNo(m_marks.lastMoveNo)
    , lastColumn(m_marks.lastColumn)
    , serverRow(m_marks.serverRow)
    , serverCol(m_marks.serverCol)
    , secondsOfDay(&secondOfDay)
    , picChess(new BoardPicture(mod, mod.pieceSets(), m_state, this))
    , grdMoves(new MoveGrid(this))
    , picC(new QWidget(this))
    , lblMove(new MoveLabel(picC))
    , txtSend(new QLineEdit(this))
    , cmdRes(new QPushButton(QStringLiteral("Res"), this))
    , cmdDraw(new QPushButton(QStringLiteral("Draw"), this))
    , cmdUn(new QPushButton(QStringLiteral("Un"), this))
    , stbGame(new QStatusBar(this))
    , tmrResize(new QTimer(this))
    , tmrNoPlay(new QTimer(this))
    , tmrClock(new QTimer(this))
    , m_entry(m_state, m_play, mod)
{
    setObjectName(QStringLiteral("frmChessBoard"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    m_nav =
        std::make_unique<MoveNavigation>(m_state, m_play, grdMoves->cells(), m_marks, reviewMode);
    buildControls();
    buildMenus();
    // The design place and size, kept when no stored placement applies.
    move(pixelsFromTwips(kDesignLeft), pixelsFromTwips(kDesignTop));
    resize(pixelsFromTwips(kDesignClientWidth),
           pixelsFromTwips(kDesignClientHeight) + menuBar->sizeHint().height());
    mod.registerWindow(this);
    connect(&mod, &modChess::pgnChoiceChanged, this, &frmChessBoard::pgnChoiceChanged);
    formLoad();
}

frmChessBoard::~frmChessBoard() = default;

// ---------------------------------------------------------------------------------------------
// Controls and menus

void frmChessBoard::buildControls()
{
    BoardMouse::Hooks hooks;
    hooks.send = [this](const QString &command) {
        zSendMsg(command);
    };
    hooks.moveMade = [this](const EntryEffect &fx) {
        moveMade(fx);
    };
    hooks.focusCommandLine = [this] {
        txtSend->setFocus();
    };
    hooks.resetSelfCheck = [this] {
        if (frmSelfCheck *check = m_mod.firstWindow<frmSelfCheck>())
            check->zReset();
    };
    m_mouse = new BoardMouse(*picChess, m_entry, m_mod, m_mod.platform().dialogs,
                             m_mod.platform().sound, std::move(hooks), this);

    picC->setObjectName(QStringLiteral("picC"));
    const std::array<QString, 4> scrollTips = {QStringLiteral("Start"), QStringLiteral("Back"),
                                               QStringLiteral("Forward"), QStringLiteral("End")};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QToolButton(picC);
        const int index = i < 2 ? i : i + 1; // the navigation numbers them 0, 1, 3, 4
        button->setObjectName(QStringLiteral("cmdScroll%1").arg(index));
        button->setIcon(navigationIcon(i >= 2, i == 0 || i == 3));
        button->setIconSize(QSize(11, 11));
        button->setToolTip(scrollTips[size_t(i)]);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(boardlayout::kScrollButtons[size_t(i)]);
        connect(button, &QToolButton::clicked, this, [this, index] { cmdScroll_Click(index); });
        cmdScroll[size_t(i)] = button;
    }
    connect(grdMoves, &MoveGrid::cellClicked, this, &frmChessBoard::grdMoves_Click);
    connect(static_cast<MoveLabel *>(lblMove), &MoveLabel::clicked, this,
            &frmChessBoard::lblMove_Click);
    lblMove->setObjectName(QStringLiteral("lblMove"));
    lblMove->setGeometry(boardlayout::kMoveLabel);
    lblMove->setAlignment(Qt::AlignCenter);
    QFont moveFont(QStringLiteral("Arial"));
    moveFont.setPixelSize(12);
    moveFont.setBold(true);
    lblMove->setFont(moveFont);

    QFont clockFont(QStringLiteral("Arial"));
    clockFont.setPixelSize(17);
    clockFont.setBold(true);
    for (int i = 0; i < 2; ++i) {
        auto *name = new QLabel(i == 0 ? QStringLiteral("White") : QStringLiteral("Black"), this);
        name->setObjectName(QStringLiteral("lblColor%1").arg(i));
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblColor[size_t(i)] = name;
        auto *clock = new QLabel(this);
        clock->setObjectName(QStringLiteral("lblTime%1").arg(i));
        clock->setFont(clockFont);
        clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        clock->setAutoFillBackground(true);
        clock->setFrameShape(QFrame::Panel);
        clock->setFrameShadow(QFrame::Sunken);
        lblTime[size_t(i)] = clock;
        showClock(i);
    }

    txtSend->setObjectName(QStringLiteral("txtSend"));
    m_commandLine = new CommandLine(m_mod, txtSend);
    m_commandLine->kibitzText = [this] {
        return QStringLiteral("xKibitz %1 ").arg(gameIndex);
    };
    m_commandLine->whisperText = [this] {
        return QStringLiteral("xWhisper %1 ").arg(gameIndex);
    };
    m_commandLine->enter = [this] {
        int key = 13;
        zTxtSend(key);
    };

    for (int i = 0; i < 10; ++i) {
        auto *button = new QPushButton(QString::number(i + 1), this);
        button->setObjectName(QStringLiteral("cmdTell%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { cmdTell_Click(i); });
        cmdTell[size_t(i)] = button;
    }
    cmdRes->setObjectName(QStringLiteral("cmdRes"));
    cmdDraw->setObjectName(QStringLiteral("cmdDraw"));
    cmdUn->setObjectName(QStringLiteral("cmdUn"));
    cmdUn->hide();
    for (QPushButton *b : cmdTell)
        b->setFocusPolicy(Qt::NoFocus);
    // Captions of a few letters fit the small square buttons.
    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPixelSize(9);
    buttonFont.setBold(true);
    for (QPushButton *b : {cmdRes, cmdDraw, cmdUn}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(buttonFont);
    }
    connect(cmdRes, &QPushButton::clicked, this, &frmChessBoard::cmdRes_Click);
    connect(cmdDraw, &QPushButton::clicked, this, &frmChessBoard::cmdDraw_Click);
    connect(cmdUn, &QPushButton::clicked, this, &frmChessBoard::cmdUn_Click);

    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(QStringLiteral("[]"), this);
        label->setObjectName(QStringLiteral("lblBug%1").arg(i));
        label->hide();
        lblBug[size_t(i)] = label;
    }

    stbGame->setObjectName(QStringLiteral("stbGame"));
    stbGame->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(stbGame);
        panel->setObjectName(QStringLiteral("stbPanel%1").arg(i + 1));
        stbGame->addWidget(panel, i == 1 ? 1 : 0);
        stbPanel[size_t(i)] = panel;
    }

    tmrResize->setObjectName(QStringLiteral("tmrResize"));
    tmrNoPlay->setObjectName(QStringLiteral("tmrNoPlay"));
    tmrClock->setObjectName(QStringLiteral("tmrClock"));
    tmrClock->setInterval(kClockInterval);
    connect(tmrResize, &QTimer::timeout, this, &frmChessBoard::tmrResize_Timer);
    connect(tmrNoPlay, &QTimer::timeout, this, &frmChessBoard::tmrNoPlay_Timer);
    connect(tmrClock, &QTimer::timeout, this, &frmChessBoard::tmrClock_Timer);
}

void frmChessBoard::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    auto menu = [this](const char16_t *name, const QString &caption) {
        QMenu *m = menuBar->addMenu(caption);
        m->setObjectName(QString::fromUtf16(name));
        return m;
    };
    auto item = [](QMenu *m, const char16_t *name, const QString &caption,
                   const QKeySequence &shortcut = {}) {
        QAction *action = m->addAction(caption);
        action->setObjectName(QString::fromUtf16(name));
        action->setShortcut(shortcut);
        return action;
    };
    auto ctrl = [](Qt::Key key) {
        return QKeySequence(Qt::CTRL | key);
    };

    mnuFile = menu(u"mnuFile", QStringLiteral("&File"));
    mnuNew = item(mnuFile, u"mnuNew", QStringLiteral("&New Game"));
    mnuReadPGN = item(mnuFile, u"mnuReadPGN", QStringLiteral("&Read PGN"));
    mnuStorePGN = item(mnuFile, u"mnuStorePGN", QStringLiteral("Store &PGN"));
    mnuStorePGN->setEnabled(false);
    mnuFile->addSeparator();
    mnuFileExit = item(mnuFile, u"mnuFileExit", QStringLiteral("&Exit"));

    mnuBoardMenu = menu(u"mnuBoardMenu", QStringLiteral("&Board"));
    mnuFlip = item(mnuBoardMenu, u"mnuFlip", QStringLiteral("&Flip"), ctrl(Qt::Key_F));
    mnuClean = item(mnuBoardMenu, u"mnuClean", QStringLiteral("C&lean"), ctrl(Qt::Key_L));
    mnuColors = item(mnuBoardMenu, u"mnuColors", QStringLiteral("&Colors"));
    mnuBoardMenu->addSeparator();
    mnuBookup = item(mnuBoardMenu, u"mnuBookup", QStringLiteral("Bookup"));
    mnuTarvel = item(mnuBoardMenu, u"mnuTarvel", QStringLiteral("Tarvel"));
    mnuGNU = item(mnuBoardMenu, u"mnuGNU", QStringLiteral("GNU"));
    for (QAction *set : {mnuBookup, mnuTarvel, mnuGNU})
        set->setCheckable(true);

    mnuActions = menu(u"mnuActions", QStringLiteral("&Actions"));
    mnuSeek = item(mnuActions, u"mnuSeek", QStringLiteral("&Seek"), ctrl(Qt::Key_S));
    mnuMatch = item(mnuActions, u"mnuMatch", QStringLiteral("&Match"), ctrl(Qt::Key_M));
    mnuActions->addSeparator();
    mnuDraw = item(mnuActions, u"mnuDraw", QStringLiteral("&Draw"), ctrl(Qt::Key_D));
    mnuResign = item(mnuActions, u"mnuResign", QStringLiteral("&Resign"), ctrl(Qt::Key_R));
    mnuActions->addSeparator();
    mnuEval = item(mnuActions, u"mnuEval", QStringLiteral("&Eval Player"), ctrl(Qt::Key_E));
    mnuSelfCheck =
        item(mnuActions, u"mnuSelfCheck", QStringLiteral("Self &Check"), ctrl(Qt::Key_C));
    mnuSelfCheck->setVisible(false);

    // Hidden as a whole; the main window offers the same windows.
    mnuInterface = menu(u"mnuInterface", QStringLiteral("&Interface"));
    mnuInterface->menuAction()->setVisible(false);
    mnuSeekGraph = item(mnuInterface, u"mnuSeekGraph", QStringLiteral("&Seek Graph"));
    mnuVars = item(mnuInterface, u"mnuVars", QStringLiteral("&Variables"));
    mnuNotes = item(mnuInterface, u"mnuNotes", QStringLiteral("&Notes"));
    mnuInterface->addSeparator();
    mnuOptions = item(mnuInterface, u"mnuOptions", QStringLiteral("&Options"));

    // Pop-up menus, never in the menu bar: move entry opens them at the mouse.
    mnuPromote = new QMenu(QStringLiteral("Promote"), this);
    mnuPromote->setObjectName(QStringLiteral("mnuPromote"));
    for (const QString &piece : {QStringLiteral("Queen"), QStringLiteral("Rook"),
                                 QStringLiteral("Bishop"), QStringLiteral("Knight")})
        mnuPromote->addAction(piece);
    mnuDrop = new QMenu(QStringLiteral("Drop Piece"), this);
    mnuDrop->setObjectName(QStringLiteral("mnuDrop"));
    for (const QString &piece :
         {QStringLiteral("Queen"), QStringLiteral("Rook"), QStringLiteral("Bishop"),
          QStringLiteral("Knight"), QStringLiteral("Pawn")})
        mnuDrop->addAction(piece);

    mnuHelpMenu = menu(u"mnuHelpMenu", QStringLiteral("&Help"));
    mnuICHelp = item(mnuHelpMenu, u"mnuICHelp", QStringLiteral("Quorvalent &Help"));
    mnuHelp = item(mnuHelpMenu, u"mnuHelp", QStringLiteral("&FICS Help Panel"));
    mnuAbout = item(mnuHelpMenu, u"mnuAbout", QStringLiteral("&About"));

    mnuExit = menuBar->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuTest = menuBar->addAction(QStringLiteral("Test"));
    mnuTest->setObjectName(QStringLiteral("mnuTest"));
    mnuTest->setVisible(false);

    connect(mnuNew, &QAction::triggered, this, &frmChessBoard::mnuNew_Click);
    connect(mnuReadPGN, &QAction::triggered, this, &frmChessBoard::mnuPGN_Click);
    connect(mnuStorePGN, &QAction::triggered, this, &frmChessBoard::mnuSavePGN_Click);
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuFlip, &QAction::triggered, this, &frmChessBoard::mnuFlip_Click);
    connect(mnuClean, &QAction::triggered, this, &frmChessBoard::mnuClean_Click);
    connect(mnuColors, &QAction::triggered, this, &frmChessBoard::mnuColors_Click);
    connect(mnuBookup, &QAction::triggered, this, [this] { chooseChessSet(0); });
    connect(mnuTarvel, &QAction::triggered, this, [this] { chooseChessSet(1); });
    connect(mnuGNU, &QAction::triggered, this, [this] { chooseChessSet(2); });
    connect(mnuSeek, &QAction::triggered, this, [this] { mnuSeek_Click(false); });
    connect(mnuMatch, &QAction::triggered, this, [this] { mnuSeek_Click(true); });
    connect(mnuDraw, &QAction::triggered, this, &frmChessBoard::cmdDraw_Click);
    connect(mnuResign, &QAction::triggered, this, &frmChessBoard::cmdRes_Click);
    connect(mnuEval, &QAction::triggered, this, &frmChessBoard::zExamine);
    connect(mnuSelfCheck, &QAction::triggered, this, &frmChessBoard::mnuSelfCheck_Click);
    connect(mnuSeekGraph, &QAction::triggered, this, &frmChessBoard::mnuSeekGraph_Click);
    connect(mnuVars, &QAction::triggered, this, [this] { m_mod.showTool<frmICSVars>(); });
    connect(mnuNotes, &QAction::triggered, this, [this] { m_mod.showTool<frmNotes>(); });
    connect(mnuOptions, &QAction::triggered, this, [this] { m_mod.showTool<frmOptions>(); });
    connect(mnuICHelp, &QAction::triggered, &m_mod, &modChess::openHelpFile);
    connect(mnuHelp, &QAction::triggered, this, [this] { m_mod.showTool<frmChessHelp>(); });
    connect(mnuAbout, &QAction::triggered, &m_mod, &modChess::showAbout);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    // Shortcuts of the menus work while the window has the focus.
    addActions(mnuBoardMenu->actions());
    addActions(mnuActions->actions());
}

// ---------------------------------------------------------------------------------------------
// Start-up and placement

void frmChessBoard::formLoad()
{
    m_mod.gMoveAllowed = true;
    m_state.boardRec.Relation = BoardState::kIdle;

    // The millisecond count, made unique among the open boards: other windows find their
    // board by it.
    int tick = int(QDateTime::currentMSecsSinceEpoch() & INT_MAX);
    auto taken = [this](int candidate) {
        return candidate == 0 || m_mod.findWindow<frmChessBoard>([&](const frmChessBoard &b) {
            return &b != this && b.id == candidate;
        });
    };
    while (taken(tick))
        tick = tick == INT_MAX ? 1 : tick + 1;
    id = tick;
    loading = true;

    if (QCoreApplication::arguments().mid(1).join(u' ').contains(u"est"))
        mnuSelfCheck->setVisible(true);
    m_mod.gTwipsX = 15;
    m_mod.gTwipsY = 15;
    appFolder = QDir::currentPath() + u'/';

    if (m_mod.gRegistryOK != u"Yes")
        readPositionFile();
    else
        zGetReg();

    // Cascade: each board standing at the running offset moves the offset on by one step.
    int offset = kCascadeStep;
    int count = 0;
    for (frmChessBoard *board : m_mod.windowsOf<frmChessBoard>()) {
        if (twipsFromPixels(board->x()) == offset)
            offset += kCascadeStep;
        ++count;
    }
    if (count > 1) {
        placeLeft = offset;
        placeTop = offset;
    }
    placeWindow();

    // Square images and the first layout, for this board and every other open one.
    frmBoardColors::zSaveAtBoardStart(m_mod);
    squareTwips = 900;
    m_state.zSetupFromLine(m_state.startLine);
    picChess->zUpdate(BoardState::kAllSquares);
    zInitMoveGrid();
    grdMoves->setCurrentCell(1, 1);
    m_state.sideToMove = 1;
    gameLoaded = false;
    loading = false;

    setPanelText(1, m_mod.gMyHandle);
    if (frmChessClient *main = m_mod.mainWindow()) {
        for (size_t i = 0; i < cmdTell.size(); ++i)
            cmdTell[i]->setToolTip(main->cmdTell[i]->toolTip());
    }
    applyStyle();
    tickChessSet();
}

void frmChessBoard::readPositionFile()
{
    QFile file(appFolder + QStringLiteral("ostravine.def"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList fields =
        positionFileFields(QString::fromLatin1(file.read(kPositionFileLimit)));
    auto number = [&fields](int i) {
        return i < fields.size() ? leadingInt(fields.at(i)) : 0;
    };
    placeLeft = number(0);
    placeTop = number(1);
    placeWidth = number(2);
    placeHeight = number(3);
    if (fields.size() > 4)
        m_mod.gPGNPath = fields.at(4);
    if (fields.size() > 5)
        m_mod.gGamePath = fields.at(5);
}

void frmChessBoard::placeWindow()
{
    const QScreen *screenNow = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = screenNow->geometry();
    const int screenWidth = twipsFromPixels(area.width());
    const int screenHeight = twipsFromPixels(area.height());
    if (placeLeft < 1 || placeLeft >= screenWidth - outerWidthTwips() || placeTop < 1
        || placeTop >= screenHeight - outerHeightTwips())
        return;
    move(pixelsFromTwips(placeLeft), pixelsFromTwips(placeTop));
    if (placeWidth <= 0 || placeHeight <= 0)
        return; // no size was read: the current one stays
    // A stored size is kept within what a board needs and what the screen holds.
    const int minWidth =
        twipsFromPixels(8 * kMinSquare + kExtraWidth) + windowframe::kFrameWidthTwips;
    const int minHeight =
        twipsFromPixels(8 * kMinSquare + kExtraHeight) + windowframe::kFrameHeightTwips;
    const int width = std::clamp(placeWidth, minWidth, std::max(minWidth, screenWidth));
    const int height = std::clamp(placeHeight, minHeight, std::max(minHeight, screenHeight));
    resize(pixelsFromTwips(width - windowframe::kFrameWidthTwips),
           pixelsFromTwips(height - windowframe::kFrameHeightTwips) + menuBar->sizeHint().height());
}

int frmChessBoard::outerWidthTwips() const
{
    return windowframe::outerWidthTwips(*this);
}

int frmChessBoard::outerHeightTwips() const
{
    return windowframe::outerHeightTwips(*this, *menuBar);
}

void frmChessBoard::zGetReg()
{
    const platform::SettingsStore &settings = m_mod.platform().settings;
    placeLeft = leadingInt(settings.get(kSection, QStringLiteral("Left"), QStringLiteral("0")));
    placeTop = leadingInt(settings.get(kSection, QStringLiteral("Top"), QStringLiteral("0")));
    placeWidth = leadingInt(
        settings.get(kSection, QStringLiteral("Width"), QString::number(outerWidthTwips())));
    placeHeight = leadingInt(
        settings.get(kSection, QStringLiteral("Height"), QString::number(outerHeightTwips())));
}

void frmChessBoard::zSaveReg()
{
    platform::SettingsStore &settings = m_mod.platform().settings;
    settings.save(kSection, QStringLiteral("Left"), QString::number(twipsFromPixels(x())));
    settings.save(kSection, QStringLiteral("Top"), QString::number(twipsFromPixels(y())));
    settings.save(kSection, QStringLiteral("Width"), QString::number(outerWidthTwips()));
    settings.save(kSection, QStringLiteral("Height"), QString::number(outerHeightTwips()));
}

void frmChessBoard::tickChessSet()
{
    mnuBookup->setChecked(m_mod.gChessSet == 0);
    mnuTarvel->setChecked(m_mod.gChessSet == 1);
    mnuGNU->setChecked(m_mod.gChessSet != 0 && m_mod.gChessSet != 1);
}

// ---------------------------------------------------------------------------------------------
// Layout

void frmChessBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followBottom();
    if (isMinimized() || loading)
        return;
    resizePending = true;
    tmrResize->start(m_mod.timings.boardResizeMs);
}

void frmChessBoard::tmrResize_Timer()
{
    tmrResize->stop();
    // The first tick after the window opens comes from its own first sizing.
    if (!m_resizeTicked) {
        m_resizeTicked = true;
        return;
    }
    if (resizePending) {
        zBoardSetup(false);
        resizePending = false;
    }
}

int frmChessBoard::menuTop() const
{
    return menuBar->sizeHint().height();
}

// The menu bar, the status bar and the command line standing on it follow the window's edges
// at once; everything else waits for the layout.
void frmChessBoard::followBottom()
{
    if (!menuBar || isMinimized())
        return;
    const int top = menuTop();
    menuBar->setGeometry(0, 0, width(), top);
    stbGame->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
    txtSend->setGeometry(0, stbGame->y() - kCommandLineHeight, width(), kCommandLineHeight);
}

void frmChessBoard::applyStyle()
{
    m_commandLine->applyStyle();
}

void frmChessBoard::zBoardSetup(bool zp)
{
    if (isMaximized() || isFullScreen())
        showNormal();
    const int top = menuTop();
    boardlayout::Input in;
    in.innerHeight = height() - top;
    in.chessSet = m_mod.gChessSet;
    in.flipped = m_state.flipped;
    in.unShown = !cmdUn->isHidden();
    m_layout = boardlayout::zBoardSetup(in);
    squareTwips = m_layout.squareTwips;
    // The width follows from the height alone.
    resize(m_layout.inner.width(), m_layout.inner.height() + top);
    applyLayout();
    // A live game keeps its last move framed through a new layout.
    if (icsMode)
        picChess->zHighlightMove(m_state.boardRec.VerboseMove,
                                 m_state.boardRec.SideFlag != 0 ? 1 : 0);
    if (m_mouse)
        m_mouse->relaid();
    zFindBottomRow();
    zUpdate();
    if (zp)
        reviewMode = false;
}

void frmChessBoard::applyLayout()
{
    const boardlayout::Layout &l = m_layout;
    const QPoint down(0, menuTop());
    auto place = [&down](QWidget *w, const QRect &r) {
        w->setGeometry(r.translated(down));
    };
    boardlayout::Layout board = l;
    board.picChess.translate(down);
    picChess->layOut(board);

    place(grdMoves, l.grdMoves);
    place(picC, l.picC);
    for (size_t i = 0; i < 2; ++i) {
        place(lblColor[i], l.lblColor[i]);
        place(lblTime[i], l.lblTime[i]);
        lblBug[i]->move(l.lblBug[i].topLeft() + down);
        lblBug[i]->adjustSize();
    }
    menuBar->setGeometry(0, 0, l.inner.width(), down.y());
    place(stbGame, l.stbGame);
    place(txtSend, l.txtSend);
    for (size_t i = 0; i < cmdTell.size(); ++i) {
        place(cmdTell[i], l.cmdTell[i]);
        cmdTell[i]->setVisible(l.cmdTellShown[i]);
    }
    place(cmdRes, l.cmdRes);
    place(cmdDraw, l.cmdDraw);
    place(cmdUn, l.cmdUn);
    cmdRes->setVisible(l.cmdResShown);
    cmdDraw->setVisible(l.cmdDrawShown);
    if (!cmdUn->isHidden())
        cmdUn->setVisible(l.cmdUnShown);
}

void frmChessBoard::zSolveConflict(QPushButton *b)
{
    const int gap = pixelsFromTwips(4 * m_mod.gTwipsY);
    b->setVisible(b->y() + b->height() + gap <= txtSend->y());
}

void frmChessBoard::zUpdate()
{
    picChess->zUpdate();
}

void frmChessBoard::zSetBookup(int n, [[maybe_unused]] int siz)
{
    // The list within the set is chosen by the layout that always follows.
    m_mod.gChessSet = n;
}

QRgb frmChessBoard::zGetSquareBackGroundColor() const
{
    return picChess->zGetSquareBackGroundColor();
}

void frmChessBoard::zFindBottomRow()
{
    visibleRows = boardlayout::zFindBottomRow(grdMoves->viewport()->height(), 0,
                                              grdMoves->rowHeight(), visibleRows);
}

void frmChessBoard::zSetTop(int currentMove)
{
    grdMoves->setTopRow(MoveGridCells::zSetTop(grdMoves->topRow(), visibleRows, currentMove));
}

void frmChessBoard::zInitMoveGrid()
{
    grdMoves->zInitMoveGrid();
    m_state.currentMove = 1;
}

// ---------------------------------------------------------------------------------------------
// Operations the session calls

QString frmChessBoard::xGame()
{
    const QString title = m_state.gameTitle();
    setPanelText(2, title);
    setPanelText(3, QStringLiteral("Game %1").arg(m_state.boardRec.GameNumber));
    return title;
}

void frmChessBoard::zGS()
{
    m_state.zGS(m_mod.gStyle12);
    if (m_state.offersUn())
        zSolveConflict(cmdUn);
    else
        cmdUn->hide();
}

void frmChessBoard::zSetPosition(bool init, bool noShow)
{
    // A piece being dragged is taken off the board while its squares change.
    m_mouse->positionArriving();

    const BoardState::SquareSet changed = m_state.takeBoardFromRecord();
    // The server's newest position stays at hand while older ones are on view or a move list
    // is replayed over it.
    if (!init)
        m_state.parkLive();
    if (!noShow)
        picChess->zUpdate(changed);
    else
        zUpdate();

    if (!init) {
        const Style12Rec &rec = m_state.boardRec;
        const bool newGame = m_mod.gNewGame;
        if (newGame) {
            // Nothing of an earlier game may be taken for this one: its moves would replay
            // as moves of this game, and its ply count would make this game's first moves
            // look like take-backs.
            m_state.clearMoveTexts();
            m_state.forgetPositions();
            m_play.records.clear();
            m_play.newestCode = 0;
            m_marks = MoveListMarks{};
            picChess->forgetLastMove();
        }
        // An examined game whose move list came from the server only moves the current cell.
        const bool writeList = !(rec.Relation == 2 && !m_mod.gExamineNoMoves);
        const liveupdate::Step step =
            liveupdate::takePosition(writeList, m_state, m_play, grdMoves->cells(), m_marks);
        grdMoves->cellsChanged(step.firstRow, step.lastRow);
        zSetTop(step.justPlayed);
        if (rec.Relation == 2)
            grdMoves->zGridLight(rec.PrettyMove);
        lblMove->setText(step.label);

        if (newGame) {
            currentGame = xGame();
            icsMode = true;
            if (std::abs(rec.Relation) < 2)
                tmrClock->start();
            else
                tmrClock->stop();
            if (rec.Flip != m_state.flipped)
                mnuFlip_Click();
            zInitMoveGrid();
        }

        if (step.firstPosition) {
            dropGame = false;
            for (QLabel *label : lblBug)
                label->hide();
        }
        m_mod.zPlaySound(step.sound, m_mod.gSoundMove);

        zHighlightMove(rec.VerboseMove);
        m_state.zStorePos(m_play.newestCode - 2);

        m_clocks.showPosition(rec);
        showClock(0);
        showClock(1);
    }

    // A stored premove is played now, or kept, or dropped; a piece in the hand floats again.
    m_mouse->positionTaken();
}

void frmChessBoard::zHighlightMove(const QString &a)
{
    picChess->zHighlightMove(a, m_state.boardRec.SideFlag != 0 ? 1 : 0);
}

void frmChessBoard::showClock(int side)
{
    const size_t i = side == 0 ? 0 : 1;
    QLabel *label = lblTime[i];
    const BoardClocks::Label &clock = m_clocks.label(side);
    label->setText(clock.text);
    // A new palette costs a restyle of the label: only a change of shade sets one.
    if (m_clockShade[i] == int(clock.shade))
        return;
    m_clockShade[i] = int(clock.shade);
    QPalette palette = label->palette();
    const QColor background =
        clock.shade == BoardClocks::Shade::ButtonFace
            ? QApplication::palette().color(QPalette::Button)
            : QColor::fromRgb(textnum::rgbFromBgr(int(BoardClocks::bgr(clock.shade))));
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
}

void frmChessBoard::tmrClock_Timer()
{
    const int side = m_clocks.tick(secondsOfDay(), m_state.boardRec, m_mod.gWarnTime);
    if (side >= 0)
        showClock(side);
}

void frmChessBoard::moveMade(const EntryEffect &fx)
{
    // In a live game the server's next position writes the list.
    if (icsMode)
        return;
    makemove::MoveOutcome made;
    made.text = fx.text;
    made.moveNumber = fx.moveNumber;
    made.colour = fx.colour;
    // Move entry has painted the squares already.
    NavStep step = m_nav->enterMove(made);
    step.repaint = 0;
    applyNavigation(step);
}

// ---------------------------------------------------------------------------------------------
// Move list and navigation

void frmChessBoard::applyNavigation(const NavStep &step)
{
    if (!step.send.isEmpty())
        zSendMsg(step.send);
    if (step.grid)
        grdMoves->cellsChanged(1, MoveGridCells::kRows - 1);
    if (step.scrollTo > 0)
        zSetTop(step.scrollTo);
    if (step.label)
        lblMove->setText(*step.label);
    if (step.clean)
        mnuClean_Click();
    else if (step.repaint != 0)
        picChess->zUpdate(step.repaint);
}

void frmChessBoard::zFillMoveList()
{
    m_nav->zFillMoveList();
    grdMoves->cellsChanged(1, MoveGridCells::kRows - 1);
}

void frmChessBoard::zShowAnn(int row, int col)
{
    lblMove->setText(MoveNavigation::zShowAnn(grdMoves->cells(), row, col));
}

void frmChessBoard::zReposition(int n)
{
    applyNavigation(m_nav->zReposition(n));
}

void frmChessBoard::zGoToPosition(int row, int col)
{
    applyNavigation(m_nav->zGoToPosition(row, col));
}

void frmChessBoard::zStart()
{
    applyNavigation(m_nav->zStart());
}

void frmChessBoard::zEnd()
{
    NavStep step;
    for (bool made = true; made;)
        step.merge(m_nav->zStepForward(false, &made));
    step.scrollTo = m_state.currentMove;
    applyNavigation(step);
}

void frmChessBoard::cmdScroll_Click(int index)
{
    txtSend->setFocus();
    zReposition(index - 2);
}

void frmChessBoard::grdMoves_Click(int row, int col)
{
    applyNavigation(m_nav->cellClicked(row, col));
    txtSend->setFocus();
}

void frmChessBoard::lblMove_Click()
{
    if (frmChessClient *main = m_mod.mainWindow())
        main->zSendMsg(QStringLiteral("Revert"));
}

void frmChessBoard::zParseMoves()
{
    const bool review = m_mod.gMovesTarget == -2;
    const bool live = m_mod.gMovesTarget > 0 && icsMode;
    noPlay = true;

    m_state.movesRec = m_mod.gMoveList;
    const MoveListRec &list = m_state.movesRec;
    const int relation = m_state.boardRec.Relation;
    setWindowTitle(movelistload::caption(list.Header1, review, relation));
    if (review)
        m_mod.platform().sound.beep();
    currentGame = review ? movelistload::reviewTitle(list)
                         : xGame() + QStringLiteral("   ") + movelistload::firstWord(list.Header2);
    setPanelText(2, currentGame);
    if (frmChessClient *main = m_mod.mainWindow())
        main->writeConsole(QStringLiteral("\r\n") + list.Header1 + list.Header2, m_mod.gColorMain);

    // Every move of the list from the start position, each position stored; the live position
    // waits parked meanwhile (a live board parks each position the server sends).
    const replay::Result played =
        replay::replayGame(m_state, m_play, movelistload::halfMoves(list));
    const MoveListMarks before = m_marks;
    m_marks = MoveListMarks{};
    m_marks.listRows = movelistload::rowCount(list);
    m_marks.lastMoveNo = played.lastMoveNo;
    m_marks.lastColumn = played.lastColumn;
    grdMoves->cells().zInitMoveGrid();
    m_nav->zFillMoveList();
    grdMoves->cellsChanged(1, MoveGridCells::kRows - 1);

    if (live) {
        const Style12Rec &rec = m_state.boardRec;
        const int sideFlag = rec.SideFlag != 0 ? 1 : 0;
        m_state.restoreParked(true);
        m_play.viewPly = m_play.newestCode - 2;
        m_state.zStorePos(m_play.viewPly);
        m_state.sideToMove = sideFlag == 1 ? -1 : 1;
        m_state.currentMove = rec.MoveNumber;
        // The cell of the position the server shows, where an examined game counts from.
        m_marks.serverRow = sideFlag == 1 ? rec.MoveNumber : rec.MoveNumber - 1;
        m_marks.serverCol = 2 - sideFlag;
        if (before.lastMoveNo > m_marks.lastMoveNo) {
            m_marks.lastMoveNo = before.lastMoveNo;
            m_marks.lastColumn = before.lastColumn;
        }
        picChess->zUpdate(BoardState::kAllSquares);
        grdMoves->setCurrentCell(1, 1);
        grdMoves->setTopRow(1);
        if (relation != 2)
            zSetTop(m_state.currentMove);
    }
    mnuStorePGN->setEnabled(true);
    zFindBottomRow();
    if (review)
        zStart();
    else if (!live)
        picChess->zUpdate(BoardState::kAllSquares);
    noPlay = false;
}

void frmChessBoard::zReviewGame()
{
    zParseMoves();
    m_state.sideToMove = 1;
    m_state.movesAhead = true;
    m_state.deviationPly = 0;
    gameLoaded = true;
    reviewMode = true;
}

void frmChessBoard::zSetBughouse(const QString &a)
{
    if (!parseHoldings(a, holdings))
        return;
    for (size_t i = 0; i < lblBug.size(); ++i) {
        lblBug[i]->setText(holdings.label[i]);
        lblBug[i]->adjustSize();
        lblBug[i]->show();
        m_play.holdings[i] = holdings.count[i];
    }
    dropGame = true;
}

void frmChessBoard::zExitMove()
{
    noPlay = true;
    tmrNoPlay->start(m_mod.timings.newGamePauseMs);
    m_mouse->exitMove();
    zBoardSetup(false);
    zUpdate();
}

void frmChessBoard::tmrNoPlay_Timer()
{
    tmrNoPlay->stop();
    if (noPlay)
        mnuClean_Click();
}

void frmChessBoard::zEndParms()
{
    m_state.boardRec.Relation = BoardState::kIdle;
    cmdUn->hide();
    m_mouse->gameEnded();
    gameIndex = 0;
    tmrClock->stop();
    icsMode = false;
    if (!currentGame.isEmpty())
        setPanelText(2, QStringLiteral("Was ") + currentGame);
    setPanelText(3, QString());
    setWindowTitle(kCaption);
    currentGame.clear();
    reviewMode = true;
    m_state.movesAhead = true;
    m_state.deviationPly = 0;
}

QString frmChessBoard::panelText(int n) const
{
    if (n < 1 || n > int(stbPanel.size()))
        return {};
    return stbPanel[size_t(n - 1)]->text();
}

void frmChessBoard::setPanelText(int n, const QString &text)
{
    if (n >= 1 && n <= int(stbPanel.size()))
        stbPanel[size_t(n - 1)]->setText(text);
}

// ---------------------------------------------------------------------------------------------
// Command line, buttons and menus

void frmChessBoard::zTxtSend(int &KeyAscii)
{
    frmChessClient *main = m_mod.mainWindow();
    if (!main || main->tcpClient().state() != platform::Socket::Connected || KeyAscii != 13)
        return;
    const QString line = txtSend->text();
    m_mod.zUserCommand(line);
    txtSend->clear();
    KeyAscii = 0;
}

void frmChessBoard::zSendMsg(const QString &Msg)
{
    if (frmChessClient *main = m_mod.mainWindow())
        main->zSendMsg(Msg);
}

void frmChessBoard::cmdTell_Click(int index)
{
    if (index < 0 || index >= int(cmdTell.size()))
        return;
    const QString text = cmdTell[size_t(index)]->toolTip();
    if (!text.isEmpty())
        m_commandLine->sendText(text);
    txtSend->setFocus();
}

void frmChessBoard::confirmAndSend(const QString &text)
{
    const QPointer<frmChessBoard> self(this);
    const bool go =
        m_mod.gConfirmResign == 0
        || m_mod.platform().dialogs.question(text, QString()) == platform::Dialogs::Answer::Yes;
    if (!self)
        return; // closed while the question was open
    if (go)
        m_commandLine->sendText(text);
    txtSend->setFocus();
}

void frmChessBoard::cmdDraw_Click()
{
    confirmAndSend(QStringLiteral("Draw"));
}

void frmChessBoard::cmdRes_Click()
{
    confirmAndSend(QStringLiteral("Resign"));
}

void frmChessBoard::cmdUn_Click()
{
    const int relation = m_state.boardRec.Relation;
    if (std::abs(relation) == 2)
        zSendMsg(QStringLiteral("unex"));
    else if (relation == 0)
        zSendMsg(QStringLiteral("unob"));
}

void frmChessBoard::zExamine()
{
    frmExamine *examine = m_mod.showTool<frmExamine>();
    examine->frmCBid = id;
}

void frmChessBoard::mnuNew_Click()
{
    zBoardSetup(true);
    // Nothing of an earlier game is left to step into: its texts would replay as moves of this
    // one, its positions show for this one's plies.
    m_state.forgetPositions();
    m_play.records.clear();
    m_marks = MoveListMarks{};
    m_state.zSetupFromLine(m_state.startLine);
    m_state.clearMoveTexts();
    picChess->zUpdate(BoardState::kAllSquares);
    zInitMoveGrid();
    grdMoves->setCurrentCell(1, 1);
    lblMove->clear();
    m_state.currentMove = 1;
    m_state.sideToMove = 1;
    m_state.setCastled(1, false);
    m_state.setCastled(-1, false);
    setWindowTitle(QStringLiteral("New Board"));
    showReadingStop(QString());
    gameLoaded = false;
    mnuStorePGN->setEnabled(false);
    zUpdate();
}

void frmChessBoard::mnuFlip_Click()
{
    m_state.flipped = !m_state.flipped;
    zBoardSetup(false);
    zUpdate();
}

void frmChessBoard::mnuClean_Click()
{
    zBoardSetup(false);
    zUpdate();
    noPlay = false;
}

void frmChessBoard::mnuColors_Click()
{
    frmBoardColors *colors = m_mod.showTool<frmBoardColors>();
    colors->move(pos());
}

void frmChessBoard::chooseChessSet(int set)
{
    m_mod.gChessSet = set;
    tickChessSet();
    zBoardSetup(false);
}

void frmChessBoard::mnuSeek_Click(bool matchMode)
{
    frmMatch::zOpen(m_mod, matchMode);
}

void frmChessBoard::mnuSelfCheck_Click()
{
    frmSelfCheck *check = m_mod.showTool<frmSelfCheck>();
    check->move(std::max(0, x() - check->frameGeometry().width()), y());
}

void frmChessBoard::mnuSeekGraph_Click()
{
    m_mod.showTool<frmSeek>();
    if (frmChessClient *main = m_mod.mainWindow())
        main->mnuSeekGrf->setChecked(true);
}

// ---------------------------------------------------------------------------------------------
// Closing

bool frmChessBoard::queryUnload()
{
    if (isMinimized())
        showNormal();

    const bool onlyBoard =
        !m_mod.findWindow<frmChessBoard>([this](const frmChessBoard &b) { return &b != this; });
    frmChessClient *main = m_mod.mainWindow();
    if (onlyBoard && main)
        main->mnuBoard->setVisible(true);

    // A pending game choice is cancelled, and keeps the board open, except at shut-down.
    if (m_mod.gPGNChoice == -1) {
        if (frmPGN *chooser = m_mod.firstWindow<frmPGN>())
            chooser->close();
        m_mod.zSetPGNChoice(0);
        if (!m_mod.gClosing)
            return false;
    }

    if (auto *colors = m_mod.firstWindow<frmBoardColors>())
        colors->close();
    if (auto *match = m_mod.firstWindow<frmMatch>())
        match->close();
    if (auto *chooser = m_mod.firstWindow<frmPGN>())
        chooser->close();
    if (auto *examine = m_mod.firstWindow<frmExamine>())
        examine->close();

    const int relation = m_state.boardRec.Relation;
    if (gameIndex == 0 || (currentGame.isEmpty() && relation == BoardState::kIdle))
        return true;
    if (relation == 0) {
        zSendMsg(QStringLiteral("unob %1").arg(gameIndex));
    } else if (relation == 2) {
        zSendMsg(QStringLiteral("unex"));
    } else if (!m_mod.gClosing) {
        if (!m_mod.platform().dialogs.confirm(
                QStringLiteral("Board will close.  Type 'ref' to re-open"),
                QStringLiteral("Game in progress")))
            return false;
    }
    return true;
}

void frmChessBoard::closeEvent(QCloseEvent *event)
{
    if (!queryUnload()) {
        event->ignore();
        return;
    }
    zSaveReg();
    tmrResize->stop();
    tmrNoPlay->stop();
    m_mod.dropWindow(this);
    event->accept();
}

QString frmChessBoard::fileDialog(bool save)
{
    // Both dialogs start in gPGNPath with the name last chosen in either of them.
    const QString start =
        m_lastFileName.isEmpty() ? m_mod.gPGNPath : QDir(m_mod.gPGNPath).filePath(m_lastFileName);
    const QString filter = QStringLiteral("PGN Files (*.pgn)");
    platform::Dialogs &dialogs = m_mod.platform().dialogs;
    const QString name = save ? dialogs.saveFileName(QStringLiteral("Save As"), start, filter)
                              : dialogs.openFileName(QStringLiteral("Open"), start, filter);
    if (!name.isEmpty())
        m_lastFileName = QFileInfo(name).fileName();
    return name;
}

QString frmChessBoard::zLoadFile(int ftype)
{
    const QString name = ftype == 1 ? fileDialog(false) : QString();
    // The folder of the chosen file is remembered; the working directory, where the sounds and
    // the help file are found, stays as it is.
    if (!name.isEmpty())
        m_mod.gPGNPath = QFileInfo(name).absolutePath();
    return name;
}

QString frmChessBoard::zSaveFile(int ftype)
{
    return ftype == 1 ? fileDialog(true) : QString();
}

void frmChessBoard::mnuPGN_Click()
{
    const QString name = zLoadFile(1);
    if (!name.isEmpty())
        zLoadPGN(name);
    mnuStorePGN->setEnabled(false);
}

void frmChessBoard::mnuSavePGN_Click()
{
    const QString name = zSaveFile(1);
    if (!name.isEmpty())
        m_mod.zSavePGN(name, m_state.movesRec);
}

void frmChessBoard::zLoadPGN(const QString &fileName)
{
    if (!pgnreader::indexFile(fileName, m_pgnIndex)) {
        showReadingStop(QStringLiteral("Could not read ") + fileName);
        return;
    }
    m_pgnFile = fileName;
    frmPGN *chooser = m_mod.showTool<frmPGN>();
    chooser->frmCBid = id;
    chooser->placeBesideBoard();
    chooser->fill(fileName, m_pgnIndex);
    // The wait: the board goes on working, and the chooser's answer arrives as a signal. A second
    // board reading a file meanwhile takes the chooser over, and one answer ends both waits.
    m_mod.zSetPGNChoice(-1);
    m_pgnWaiting = true;
}

void frmChessBoard::pgnChoiceChanged()
{
    const int choice = m_mod.gPGNChoice;
    if (!m_pgnWaiting || choice == -1)
        return;
    m_pgnWaiting = false;
    // A number past this board's own games (the chooser listed another board's file) reads
    // nothing here.
    if (choice < 1 || choice > m_pgnIndex.count)
        return;
    const pgnreader::IndexRecord &rec = m_pgnIndex.records[size_t(choice)];
    setWindowTitle(rec.white + QStringLiteral(" - ") + rec.black + QStringLiteral("  ")
                   + rec.result);
    QFile file(m_pgnFile);
    if (!file.open(QIODevice::ReadOnly)) {
        showReadingStop(QStringLiteral("Could not read ") + m_pgnFile);
        return;
    }
    pgnreader::LineReader reader(file);
    QString skipped;
    while (reader.lineCount() < rec.startLine - 1 && reader.readLine(skipped)) {
    }
    zReadPGNgame(reader);
    file.close();
    txtSend->setFocus();
}

void frmChessBoard::zReadPGNgame(pgnreader::LineReader &file)
{
    const QString movetext = pgnreader::readMovetext(file);
    m_state.zSetupFromLine(m_state.startLine);
    zParsePGN(movetext);
    m_state.sideToMove = 1;
    m_state.movesAhead = true;
    m_state.deviationPly = 0;
    gameLoaded = true;
    reviewMode = true;
}

void frmChessBoard::zParsePGN(const QString &g)
{
    zBoardSetup(true);
    const pgnreader::Moves moves = pgnreader::parseMovetext(g);
    const QStringList halfMoves = pgnreader::halfMoves(moves);
    // The replay forgets what the board held of an earlier game, then plays the texts from the
    // start position until one cannot be made; positions are stored only that far.
    const replay::Result played = replay::replayGame(m_state, m_play, halfMoves);

    // The move list shows every move read, up to the last one stored.
    m_marks = MoveListMarks{};
    m_marks.listRows = moves.lastMoveNo;
    m_marks.lastMoveNo = moves.lastMoveNo;
    m_marks.lastColumn = moves.lastColumn;
    m_state.sideToMove = 1;
    m_state.currentMove = 1;
    grdMoves->cells().zInitMoveGrid();
    m_nav->zFillMoveList();
    grdMoves->cellsChanged(1, MoveGridCells::kRows - 1);
    zFindBottomRow();
    zSetTop(1);
    zStart();

    // Where the game stopped short: a move that cannot be played, a token the reader does not
    // take, a last token that is no result, or a movetext that gave no move at all.
    QString stop;
    if (played.plies < halfMoves.size())
        stop = halfMoves.at(played.plies);
    else if (!moves.endedOnResult())
        stop = moves.stopToken;
    else if (halfMoves.isEmpty())
        stop = moves.firstPassed;
    showReadingStop(stop.isEmpty() ? QString()
                                   : QStringLiteral("Reading stopped at \"%1\" after %2 half-moves")
                                         .arg(stop)
                                         .arg(played.plies));
}

void frmChessBoard::showReadingStop(const QString &text)
{
    if (text.isEmpty())
        stbGame->clearMessage();
    else
        stbGame->showMessage(text);
}
