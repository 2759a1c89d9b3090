#include "session/frmchessclient.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextCursor>
#include <QTextStream>

#include "board/frmchessboard.h"
#include "session/commandline.h"
#include "session/consolewriter.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "session/windowframe.h"
#include "tools/frmchat.h"
#include "tools/frmchesshelp.h"
#include "tools/frmhistory.h"
#include "tools/toolwindows.h"

using textnum::leadingInt;
using textnum::pixelsFromTwips;
using textnum::twipsFromPixels;

namespace {

const QString kCaption = QStringLiteral("Quorvalent - Client  ");
const QString kSection = QStringLiteral("Client");

using windowframe::kFrameHeightTwips;
using windowframe::kFrameWidthTwips;
constexpr int kDesignClientWidth = 9705;
constexpr int kDesignClientHeight = 7215;

QColor colorOf(int bgr)
{
    return QColor::fromRgb(textnum::rgbFromBgr(bgr));
}

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// A tick read back from its stored text; anything unreadable keeps the tick as it is.
bool tickFrom(const QString &text, bool current)
{
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value != 0 : current;
}

} // namespace

frmChessClient::frmChessClient(modChess &mod, quint16 relayPort)
    : QWidget(nullptr)
    , txtOutput(nullptr)
    , txtSend(nullptr)
    , cmdAcc(nullptr)
    , cmdDec(nullptr)
    , cmdChat(nullptr)
    , lblPrompt(nullptr)
    , tmrTCP(new QTimer(this))
    , tmrArrival(new QTimer(this))
    , tmrPrompt(new QTimer(this))
    , tmrState(new QTimer(this))
    , m_mod(mod)
    , m_platform(mod.platform())
    , m_socket(mod.platform().makeSocket())
    , m_relay(mod.platform().makeRelay())
    , m_relayPort(relayPort)
    , m_dispatcher(mod)
    , m_replies(mod)
    , m_listings(mod, {[this](const QString &command) { return zSendMsg(command); },
                       [this](int kind) { zSetstate(kind); },
                       [this] { m_mod.toolStates().helpBlock(m_mod); },
                       [this] {
                           m_mod.toolStates().gameListHeader(m_mod);
                       }})
{
    m_clock.start();
    m_listings.install(m_dispatcher);
    setObjectName(QStringLiteral("frmChessClient"));
    setWindowTitle(QStringLiteral("Quorvalent - Client    No Connection"));
    mod.setMainWindow(this);
    buildControls();
    buildMenus();

    tmrTCP->setObjectName(QStringLiteral("tmrTCP"));
    tmrArrival->setObjectName(QStringLiteral("tmrArrival"));
    tmrPrompt->setObjectName(QStringLiteral("tmrPrompt"));
    tmrState->setObjectName(QStringLiteral("tmrState"));
    connect(tmrTCP, &QTimer::timeout, this, &frmChessClient::tmrTCP_Timer);
    connect(tmrArrival, &QTimer::timeout, this, &frmChessClient::tmrArrival_Timer);
    connect(tmrPrompt, &QTimer::timeout, this, &frmChessClient::tmrPrompt_Timer);
    connect(tmrState, &QTimer::timeout, this, &frmChessClient::tmrState_Timer);
    tmrState->setSingleShot(true);

    connect(m_socket.get(), &platform::Socket::closed, this, &frmChessClient::tcpClient_Close);
    connect(m_socket.get(), &platform::Socket::connected, this, &frmChessClient::connectionChanged);
    connect(m_socket.get(), &platform::Socket::error, this, &frmChessClient::tcpClient_Error);
    connect(m_socket.get(), &platform::Socket::dataArrival, this, &frmChessClient::zDataArrival);

    formLoad();
    tmrTCP->start(1000);
}

frmChessClient::~frmChessClient() = default;

// ---------------------------------------------------------------------------------------------
// Controls and menus

void frmChessClient::buildControls()
{
    txtOutput = new QPlainTextEdit(this);
    txtOutput->setObjectName(QStringLiteral("txtOutput"));
    txtOutput->setReadOnly(true);
    txtOutput->setUndoRedoEnabled(false);
    txtOutput->setContextMenuPolicy(Qt::NoContextMenu);
    txtOutput->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtOutput->installEventFilter(this);
    txtOutput->viewport()->installEventFilter(this);
    m_console = std::make_unique<ConsoleWriter>(txtOutput);

    txtSend = new QLineEdit(this);
    txtSend->setObjectName(QStringLiteral("txtSend"));
    m_commandLine = new CommandLine(m_mod, txtSend);
    m_commandLine->kibitzText = [] {
        return QStringLiteral("Kibitz ");
    };
    m_commandLine->whisperText = [] {
        return QStringLiteral("Whisper ");
    };
    m_commandLine->upKey = [this] {
        if (login != 1 && login != 2)
            return false;
        fillLogin();
        return true;
    };
    m_commandLine->enter = [this] {
        int key = 13;
        zTxtSend(key);
    };

    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setPointSizeF(8.25);
    for (int i = 0; i < 10; ++i) {
        auto *button = new QPushButton(QString::number(i + 1), this);
        button->setObjectName(QStringLiteral("cmdTell%1").arg(i));
        button->setFont(buttonFont);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdTell_Click(i); });
        cmdTell[size_t(i)] = button;
    }
    cmdAcc = new QPushButton(QStringLiteral("Acc"), this);
    cmdAcc->setObjectName(QStringLiteral("cmdAcc"));
    cmdDec = new QPushButton(QStringLiteral("Dec"), this);
    cmdDec->setObjectName(QStringLiteral("cmdDec"));
    cmdChat = new QPushButton(QStringLiteral("Chat"), this);
    cmdChat->setObjectName(QStringLiteral("cmdChat"));
    QFont narrow(QStringLiteral("Arial Narrow"));
    narrow.setPointSizeF(6.75);
    cmdChat->setFont(narrow);
    for (QPushButton *b : {cmdAcc, cmdDec, cmdChat}) {
        b->setFont(b == cmdChat ? narrow : buttonFont);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(cmdAcc, &QPushButton::clicked, this, &frmChessClient::cmdAcc_Click);
    connect(cmdDec, &QPushButton::clicked, this, &frmChessClient::cmdDec_Click);
    connect(cmdChat, &QPushButton::clicked, this, &frmChessClient::mnuChat_Click);
    lblPrompt = new QLabel(QStringLiteral("p"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
}

void frmChessClient::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    auto item = [this](QMenu *menu, const char16_t *name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromUtf16(name));
        return action;
    };
    auto checkable = [&](QMenu *menu, const char16_t *name, const QString &caption, bool on) {
        QAction *action = item(menu, name, caption);
        action->setCheckable(true);
        action->setChecked(on);
        return action;
    };

    mnuConnection = menuBar->addMenu(QStringLiteral("&Connection"));
    mnuConnection->setObjectName(QStringLiteral("mnuConnection"));
    const QString targets[] = {QStringLiteral("&Vorn"), QStringLiteral("&FICS"),
                               QStringLiteral("Other"), QStringLiteral("TimeSeal"),
                               QStringLiteral("ICC")};
    for (int i = 0; i < 5; ++i) {
        QAction *action = mnuConnection->addAction(targets[i]);
        action->setObjectName(QStringLiteral("mnuConnect%1").arg(i));
        connect(action, &QAction::triggered, this, [this, i] { mnuConnect_Click(i); });
        mnuConnect[size_t(i)] = action;
    }
    mnuConnect[0]->setVisible(false);
    mnuConnect[0]->setEnabled(false);
    mnuConnect[3]->setShortcut(Qt::Key_F1);
    mnuConnect[3]->setVisible(false);
    mnuConnect[4]->setVisible(false);
    mnuConnection->addSeparator()->setObjectName(QStringLiteral("mnuSpace2"));
    mnuUseTS = checkable(mnuConnection, u"mnuUseTS", QStringLiteral("Use TimeSeal"), true);
    mnuAutoCon = checkable(mnuConnection, u"mnuAutoCon", QStringLiteral("&Auto-Connect"), false);
    mnuAutoLogon = checkable(mnuConnection, u"mnuAutoLogon", QStringLiteral("Auto-&Logon"), false);
    mnuClose = item(mnuConnection, u"mnuClose", QStringLiteral("Close"));
    connect(mnuAutoCon, &QAction::triggered, this, &frmChessClient::mnuAutoCon_Click);
    connect(mnuClose, &QAction::triggered, this, &frmChessClient::mnuClose_Click);

    mnuInterface = menuBar->addMenu(QStringLiteral("&Interface"));
    mnuInterface->setObjectName(QStringLiteral("mnuInterface"));
    mnuSeekGrf = checkable(mnuInterface, u"mnuSeekGrf", QStringLiteral("&Seek Graph"), false);
    mnuMatch = item(mnuInterface, u"mnuMatch", QStringLiteral("&Match"));
    mnuChat = item(mnuInterface, u"mnuChat", QStringLiteral("&Chat"));
    mnuChat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    mnuInterface->addSeparator()->setObjectName(QStringLiteral("mnublnk"));
    mnuVars = item(mnuInterface, u"mnuVars", QStringLiteral("&Variables"));
    mnuNotes = item(mnuInterface, u"mnuNotes", QStringLiteral("&Notes"));
    mnuHistory = item(mnuInterface, u"mnuHistory", QStringLiteral("&History"));
    mnuHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuBoard = item(mnuInterface, u"mnuBoard", QStringLiteral("&Board"));
    mnuBoard->setVisible(false);
    mnuInterface->addSeparator()->setObjectName(QStringLiteral("mnuSpace3"));
    mnuClear = item(mnuInterface, u"mnuClear", QStringLiteral("&Clear Screen"));
    mnuStupid = checkable(mnuInterface, u"mnuStupid", QStringLiteral("Verbose &Mode"), false);
    mnuBlocked = checkable(mnuInterface, u"mnuBlocked", QStringLiteral("Block Mode"), false);
    mnuBlocked->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuTest = item(mnuInterface, u"mnuTest", QStringLiteral("Resgistry Dump"));
    mnuXP = checkable(mnuInterface, u"mnuXP", QStringLiteral("Windows XP Style"), false);
    mnuOptions = item(mnuInterface, u"mnuOptions", QStringLiteral("&Options"));

    // The seek graph item ticks when it opens the graph, and stays ticked.
    connect(mnuSeekGrf, &QAction::triggered, this, [this] {
        m_mod.showTool<frmSeek>();
        mnuSeekGrf->setChecked(true);
    });
    connect(mnuMatch, &QAction::triggered, this, [this] {
        m_mod.gMatchMode = true;
        m_mod.showTool<frmMatch>();
    });
    connect(mnuChat, &QAction::triggered, this, &frmChessClient::mnuChat_Click);
    connect(mnuVars, &QAction::triggered, this, [this] { m_mod.showTool<frmICSVars>(); });
    connect(mnuNotes, &QAction::triggered, this, [this] { m_mod.showTool<frmNotes>(); });
    connect(mnuHistory, &QAction::triggered, this, [this] { m_mod.showTool<frmHistory>(); });
    connect(mnuOptions, &QAction::triggered, this, [this] { m_mod.showTool<frmOptions>(); });
    connect(mnuBoard, &QAction::triggered, this, &frmChessClient::mnuBoard_Click);
    connect(mnuClear, &QAction::triggered, txtOutput, &QPlainTextEdit::clear);
    connect(mnuBlocked, &QAction::triggered, this, &frmChessClient::mnuBlocked_Click);
    connect(mnuTest, &QAction::triggered, this, &frmChessClient::zDumpReg);
    connect(mnuXP, &QAction::triggered, this, &frmChessClient::mnuXP_Click);

    mnuMHelp = menuBar->addMenu(QStringLiteral("&Help"));
    mnuMHelp->setObjectName(QStringLiteral("mnuMHelp"));
    mnuICHelp = item(mnuMHelp, u"mnuICHelp", QStringLiteral("Quorvalent &Help"));
    mnuHelp = item(mnuMHelp, u"mnuHelp", QStringLiteral("&FICS Help Panel"));
    mnuAbout = item(mnuMHelp, u"mnuAbout", QStringLiteral("&About"));
    connect(mnuICHelp, &QAction::triggered, &m_mod, &modChess::openHelpFile);
    connect(mnuHelp, &QAction::triggered, this, [this] { m_mod.showTool<frmChessHelp>(); });
    connect(mnuAbout, &QAction::triggered, &m_mod, &modChess::showAbout);

    mnuExit = menuBar->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    // Shortcuts of the menus work while the window has the focus.
    addActions(mnuConnection->actions());
    addActions(mnuInterface->actions());
}

// ---------------------------------------------------------------------------------------------
// Start-up, placement and layout

void frmChessClient::formLoad()
{
    m_mod.gColorMain = 0;
    // zDefaultColors and zDefaultSounds: the start-up values of the shared state.
    const SharedState defaults;
    m_mod.gColorBackground = defaults.gColorBackground;
    m_mod.gColorBarBackgnd = defaults.gColorBarBackgnd;
    m_mod.gColorTell = defaults.gColorTell;
    m_mod.gColorCopy = defaults.gColorCopy;
    m_mod.gColorType = defaults.gColorType;
    m_mod.gColorShout = defaults.gColorShout;
    m_mod.gColorBlack = defaults.gColorBlack;
    m_mod.gColorWhite = defaults.gColorWhite;
    m_mod.gColorMove = defaults.gColorMove;
    m_mod.gColorPreMove = defaults.gColorPreMove;
    m_mod.gMainFont = defaults.gMainFont;
    m_mod.gSoundMove = defaults.gSoundMove;
    m_mod.gSoundArrive = defaults.gSoundArrive;
    m_mod.gSoundStart = defaults.gSoundStart;
    m_mod.gSoundTell = defaults.gSoundTell;
    m_mod.gSoundOn = defaults.gSoundOn;

    m_mod.gIP = defaultServerAddress();
    m_mod.gPort = 5000;
    m_mod.gPreMoveOK = 0;
    m_mod.gAutoQueen = 0;
    m_mod.gConfirmResign = 1;
    m_mod.gMouseSlip = 0;
    m_mod.gDragMode = 1;
    m_mod.gSeekOff = 1;
    m_mod.gSeekColor = 0;
    m_mod.gPendingTopic.clear();

    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 2 && args.at(1) == u"test") {
        const QString dev = QDir::homePath() + QStringLiteral("/quorvalent-dev");
        QDir().mkpath(dev);
        QDir::setCurrent(dev);
    }
    startDirectory = QDir::currentPath();

    setClientSizeTwips(kDesignClientWidth + kFrameWidthTwips,
                       kDesignClientHeight + kFrameHeightTwips);
    zGetReg();
    placeWindow();
    applyConsoleStyle();
    outputColor = m_mod.gColorMain;
    m_mod.zNewBoard();
}

void frmChessClient::applyConsoleStyle()
{
    QPalette console = txtOutput->palette();
    console.setColor(QPalette::Base, colorOf(m_mod.gColorBackground));
    console.setColor(QPalette::Text, colorOf(m_mod.gColorMain));
    txtOutput->setPalette(console);
    txtOutput->setFont(CommandLine::consoleFont(m_mod.gMainFont));
    m_commandLine->applyStyle();
}

void frmChessClient::placeWindow()
{
    const QRect screenRect = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    const int screenWidth = twipsFromPixels(screenRect.width());
    const int screenHeight = twipsFromPixels(screenRect.height());
    if (m_mod.gRegistryOK != u"Yes") {
        move(pixelsFromTwips((screenWidth - outerWidthTwips()) / 2),
             pixelsFromTwips((screenHeight - outerHeightTwips()) / 2));
        return;
    }
    if (savedLeft < screenWidth && savedTop < screenHeight && savedLeft >= 0 && savedTop >= 0) {
        move(pixelsFromTwips(savedLeft), pixelsFromTwips(savedTop));
        setClientSizeTwips(savedWidth, savedHeight);
    } else {
        move(0, 0);
    }
}

int frmChessClient::outerWidthTwips() const
{
    return windowframe::outerWidthTwips(*this);
}

int frmChessClient::outerHeightTwips() const
{
    return windowframe::outerHeightTwips(*this, *menuBar);
}

void frmChessClient::setClientSizeTwips(int outerWidth, int outerHeight)
{
    const int w = pixelsFromTwips(std::max(outerWidth - kFrameWidthTwips, 1500));
    const int h = pixelsFromTwips(std::max(outerHeight - kFrameHeightTwips, 1500));
    resize(w, h + menuBar->sizeHint().height());
}

void frmChessClient::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void frmChessClient::layoutControls()
{
    if (isMinimized() || !txtOutput)
        return;
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), top);
    const int x = mnuXP->isChecked() ? 135 : 0;
    const int W = outerWidthTwips();
    const int H = outerHeightTwips();
    auto px = [](int twips) {
        return pixelsFromTwips(twips);
    };
    txtOutput->setGeometry(0, top, px(W - 555), std::max(px(H - 1065 - x), 1));
    txtSend->setGeometry(0, top + px(H - 1020 - x), px(W - 555), px(315));
    const int column = px(W - 510);
    for (int i = 0; i < 10; ++i)
        cmdTell[size_t(i)]->setGeometry(column, top + px(375 * i), px(375), px(375));
    cmdAcc->setGeometry(column, top + px(3780), px(375), px(375));
    cmdDec->setGeometry(column, top + px(4155), px(375), px(375));
    cmdChat->setGeometry(column, top + px(4530), px(375), px(375));
    lblPrompt->setGeometry(column, top + px(5040), px(495), px(255));
}

// ---------------------------------------------------------------------------------------------
// Settings

std::vector<frmChessClient::SettingKey> frmChessClient::clientKeys()
{
    SharedState &s = m_mod;
    std::vector<SettingKey> keys;
    auto text = [&](const QString &key, QString *holder, QString fallback = {}, bool inUse = true) {
        keys.push_back({key, [holder, fallback, inUse] { return inUse ? *holder : fallback; },
                        [holder] { return *holder; },
                        [holder](const QString &v) {
                            *holder = v;
                        }});
    };
    // A number with a fixed default (fallback) or the value in use.
    auto number = [&](const QString &key, int *holder, std::optional<int> fallback = {}) {
        keys.push_back({key,
                        [holder, fallback] { return QString::number(fallback.value_or(*holder)); },
                        [holder] { return QString::number(*holder); },
                        [holder](const QString &v) {
                            *holder = leadingInt(v);
                        }});
    };
    auto tick = [&](const QString &key, QAction *action) {
        keys.push_back({key, [action] { return boolText(action->isChecked()); },
                        [action] { return boolText(action->isChecked()); },
                        [action](const QString &v) {
                            action->setChecked(tickFrom(v, action->isChecked()));
                        }});
    };

    text(QStringLiteral("Registry_OK"), &s.gRegistryOK, QStringLiteral("No"), false);
    // The position is read into savedLeft and savedTop, and stored from where the window is.
    keys.push_back({QStringLiteral("Left"), [] { return QStringLiteral("0"); },
                    [this] { return QString::number(twipsFromPixels(x())); },
                    [this](const QString &v) {
                        savedLeft = leadingInt(v);
                    }});
    keys.push_back({QStringLiteral("Top"), [] { return QStringLiteral("0"); },
                    [this] { return QString::number(twipsFromPixels(y())); },
                    [this](const QString &v) {
                        savedTop = leadingInt(v);
                    }});
    keys.push_back({QStringLiteral("Width"), [this] { return QString::number(outerWidthTwips()); },
                    [this] { return QString::number(outerWidthTwips()); },
                    [this](const QString &v) {
                        savedWidth = leadingInt(v);
                    }});
    keys.push_back({QStringLiteral("Height"),
                    [this] { return QString::number(outerHeightTwips()); },
                    [this] { return QString::number(outerHeightTwips()); },
                    [this](const QString &v) {
                        savedHeight = leadingInt(v);
                    }});
    text(QStringLiteral("Handle"), &handle, QString(), false);
    keys.push_back({QStringLiteral("Password"), [] { return QString(); },
                    [this] { return protectedPassword(); },
                    [this](const QString &v) {
                        if (platform::DataProtection::isMarked(v))
                            password = m_platform.protection.unprotect(v).value_or(QString());
                        else
                            password = v; // written by an earlier version; protected at exit
                    }});
    for (int i = 0; i < 10; ++i) {
        QPushButton *button = cmdTell[size_t(i)];
        keys.push_back({QStringLiteral("Tell_%1").arg(i), [] { return QString(); },
                        [button] { return button->toolTip(); },
                        [button](const QString &v) {
                            button->setToolTip(v);
                        }});
    }
    tick(QStringLiteral("Seek_Graph"), mnuSeekGrf);
    tick(QStringLiteral("Auto_Connect"), mnuAutoCon);
    tick(QStringLiteral("Auto_Logon"), mnuAutoLogon);
    tick(QStringLiteral("Use_Timeseal"), mnuUseTS);
    number(QStringLiteral("Last_Server"), &lastServer);
    number(QStringLiteral("Color_Main"), &s.gColorMain, 0x80FF);
    number(QStringLiteral("Color_Background"), &s.gColorBackground, 0);
    number(QStringLiteral("Color_Bar_Backgnd"), &s.gColorBarBackgnd, 0xFFFFFF);
    number(QStringLiteral("Color_Tell"), &s.gColorTell, 0xFF);
    number(QStringLiteral("Color_Copy"), &s.gColorCopy, 0xE2C9A9);
    number(QStringLiteral("Color_Type"), &s.gColorType, 0);
    number(QStringLiteral("Color_Shout"), &s.gColorShout, 0xFFFFFF);
    number(QStringLiteral("Color_White"), &s.gColorWhite);
    number(QStringLiteral("Color_Black"), &s.gColorBlack);
    number(QStringLiteral("Color_Move"), &s.gColorMove);
    number(QStringLiteral("Color_PreMove"), &s.gColorPreMove);
    text(QStringLiteral("Main_Font"), &s.gMainFont);
    number(QStringLiteral("Sound_On"), &s.gSoundOn);
    number(QStringLiteral("Sound_Move"), &s.gSoundMove);
    number(QStringLiteral("Sound_Arrive"), &s.gSoundArrive);
    number(QStringLiteral("Sound_Start"), &s.gSoundStart);
    number(QStringLiteral("Sound_Tell"), &s.gSoundTell);
    text(QStringLiteral("IP"), &s.gIP);
    number(QStringLiteral("Port"), &s.gPort);
    number(QStringLiteral("PreMove_OK"), &s.gPreMoveOK);
    number(QStringLiteral("AutoQueen"), &s.gAutoQueen);
    number(QStringLiteral("Confirm_Resign"), &s.gConfirmResign);
    number(QStringLiteral("Chess_Set"), &s.gChessSet);
    number(QStringLiteral("Mouse_Slip"), &s.gMouseSlip);
    // Deliberately crossed: the seek-graph colour lives under "Drag_Mode" and drag and drop
    // under "Seek_Color"; stored files rely on it.
    number(QStringLiteral("Drag_Mode"), &s.gSeekColor, -1);
    number(QStringLiteral("Seek_Color"), &s.gDragMode);
    number(QStringLiteral("Seek_Off"), &s.gSeekOff);
    text(QStringLiteral("PGN_Path"), &s.gPGNPath);
    text(QStringLiteral("Game_Path"), &s.gGamePath);
    number(QStringLiteral("Warn_Time"), &s.gWarnTime, 10);
    tick(QStringLiteral("XP_Style"), mnuXP);
    return keys;
}

QString frmChessClient::protectedPassword() const
{
    if (password.isEmpty())
        return {};
    const QString sealed = m_platform.protection.protect(password);
    if (!sealed.isEmpty())
        return sealed;
    // Protection failed: keep what is stored when it is protected, never write the clear text.
    const QString stored = m_platform.settings.get(kSection, QStringLiteral("Password"), {});
    return platform::DataProtection::isMarked(stored) ? stored : QString();
}

void frmChessClient::zGetReg()
{
    for (const SettingKey &k : clientKeys())
        k.assign(m_platform.settings.get(kSection, k.key, k.fallback()));
}

void frmChessClient::zSaveReg()
{
    m_mod.gRegistryOK = QStringLiteral("Yes");
    for (const SettingKey &k : clientKeys())
        m_platform.settings.save(kSection, k.key, k.current());
    m_platform.settings.flush();
}

void frmChessClient::zDumpReg()
{
    const QString crlf = QStringLiteral("\r\n");
    QString dump = kSection + crlf;
    auto line = [&](const QString &key, const QString &value) {
        dump += key + QStringLiteral(":  ") + value + crlf;
    };
    for (const SettingKey &k : clientKeys()) {
        if (k.key == u"XP_Style")
            continue;
        if (k.key == u"Password") {
            const bool stored = !m_platform.settings.get(kSection, k.key, {}).isEmpty();
            line(k.key, stored ? QStringLiteral("********") : QString());
            continue;
        }
        line(k.key, m_platform.settings.get(kSection, k.key, k.fallback()));
    }
    const QStringList place{QStringLiteral("Left"), QStringLiteral("Top")};
    const QStringList frame =
        place + QStringList{QStringLiteral("Width"), QStringLiteral("Height")};
    const QList<QPair<QString, QStringList>> sections{
        {QStringLiteral("Options"), place},
        {QStringLiteral("Seek"), frame},
        {QStringLiteral("ICS_Vars"), place},
        {QStringLiteral("Help"), frame},
        {QStringLiteral("Notes"), place},
        {QStringLiteral("Match"),
         place
             + QStringList{QStringLiteral("Time"), QStringLiteral("Increment"),
                           QStringLiteral("Rated"), QStringLiteral("Server_Settings"),
                           QStringLiteral("Minimum"), QStringLiteral("Maximum"),
                           QStringLiteral("Color"), QStringLiteral("Type")}},
        {QStringLiteral("Chat"), frame}};
    for (const auto &[section, keys] : sections) {
        dump += section + crlf;
        for (const QString &key : keys) {
            QString absent;
            if (key == u"Left" || key == u"Top" || key == u"Color" || key == u"Type")
                absent = QStringLiteral("0");
            else if (key == u"Width")
                absent = QString::number(outerWidthTwips());
            else if (key == u"Height")
                absent = QString::number(outerHeightTwips());
            line(key, m_platform.settings.get(section, key, absent));
        }
    }
    QFile file(QStringLiteral("regdump.txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(dump.toUtf8());
    file.close();
    m_platform.opener.openFile(QFileInfo(file).absoluteFilePath());
}

// ---------------------------------------------------------------------------------------------
// Menus and buttons

void frmChessClient::mnuAutoCon_Click()
{
    if (mnuAutoCon->isChecked() && m_socket->state() == platform::Socket::Closed)
        mnuConnect_Click(lastServer);
}

void frmChessClient::mnuBlocked_Click()
{
    // The menu has already flipped the tick: unticked now means Block Mode was on.
    if (!mnuBlocked->isChecked()) {
        const QString held = m_mod.gHeldText;
        m_mod.gHeldText.clear();
        writeConsole(held, outputColor);
        setWindowTitle(savedCaption);
    } else {
        savedCaption = windowTitle();
        setWindowTitle(savedCaption + QStringLiteral(" - Incomming Text Blocked"));
    }
}

void frmChessClient::mnuXP_Click()
{
    layoutControls();
}

void frmChessClient::mnuBoard_Click()
{
    m_mod.zNewBoard();
    mnuBoard->setVisible(false);
}

void frmChessClient::mnuChat_Click()
{
    txtSend->setFocus();
    m_mod.zOpenChat();
}

void frmChessClient::sendButtonText(const QString &text)
{
    m_commandLine->sendText(text);
}

void frmChessClient::cmdAcc_Click()
{
    sendButtonText(QStringLiteral("Accept"));
}

void frmChessClient::cmdDec_Click()
{
    sendButtonText(QStringLiteral("Decline"));
}

void frmChessClient::cmdTell_Click(int index)
{
    const QString text = cmdTell[size_t(index)]->toolTip();
    if (!text.isEmpty())
        sendButtonText(text);
}

// ---------------------------------------------------------------------------------------------
// Shut-down

void frmChessClient::closeEvent(QCloseEvent *event)
{
    m_mod.gClosing = true;
    if (m_connecting)
        m_connectCancelled = true; // a relay start under way does not connect after all
    // Every other window closes (boards leave their games); one that refuses is asked again.
    for (int pass = 0; pass < 3; ++pass) {
        bool allClosed = true;
        for (QWidget *w : m_mod.openWindows()) {
            if (w->isVisible() && !w->close())
                allClosed = false;
        }
        if (allClosed)
            break;
    }
    if (isMinimized())
        showNormal();
    m_socket->close();
    zSaveReg();
    zTerminateTimeSeal();
    event->accept();
    emit shutDown();
}

// ---------------------------------------------------------------------------------------------
// Console and command line

void frmChessClient::writeConsole(const QString &text, int bgrColor, bool bold)
{
    m_console->write(text, colorOf(bgrColor), bold);
}

void frmChessClient::beginOutput()
{
    m_console->begin();
}

void frmChessClient::endOutput()
{
    m_console->end();
}

void frmChessClient::echoTypedLine(const QString &line)
{
    writeConsole(QStringLiteral("\r\n") + line, m_mod.gColorCopy);
}

bool frmChessClient::zSendMsg(const QString &Msg)
{
    if (m_socket->state() != platform::Socket::Connected)
        return false;
    m_mod.zSendLine(Msg);
    m_mod.gLastSent = Msg;
    txtOld = Msg;
    return true;
}

void frmChessClient::zTxtSend(int &KeyAscii)
{
    if (m_socket->state() != platform::Socket::Connected || KeyAscii != 13)
        return;
    const QString line = txtSend->text();
    m_mod.zUserCommand(line);
    txtSend->clear();
    KeyAscii = 0;
}

void frmChessClient::fillLogin()
{
    if (login == 1) {
        login = 0;
        txtSend->setText(handle);
        int key = 13;
        zTxtSend(key);
    } else if (login == 2) {
        login = 0;
        // The password goes straight to the server: never echoed, recalled or kept in
        // gLastSent, from where it could reach the status bars.
        if (m_socket->state() == platform::Socket::Connected)
            m_mod.zSendLine(password);
    }
}

bool frmChessClient::txtOutput_KeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up && (login == 1 || login == 2)) {
        fillLogin();
        return true;
    }
    return false;
}

bool frmChessClient::txtOutput_KeyPress(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Paste))
        return false;
    const QString text = event->text();
    // Control characters (Enter, Backspace) are not carried into the command line: they would
    // end up inside the next command sent to the server.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return false;
    txtSend->setText(txtSend->text() + text);
    txtSend->end(false);
    txtSend->setFocus();
    return true;
}

bool frmChessClient::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == txtOutput)
            return txtOutput_KeyDown(key) || txtOutput_KeyPress(key);
    } else if (event->type() == QEvent::MouseButtonPress && watched == txtOutput->viewport()) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            m_platform.sound.beep();
            txtOutput->moveCursor(QTextCursor::End);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Connection

void frmChessClient::connectDirect(const QString &host, int port, const QString &label)
{
    if (m_socket->state() != platform::Socket::Closed)
        return; // a connect request while not closed changes nothing
    serverLabel = label;
    m_socket->connectToHost(host, quint16(port));
}

void frmChessClient::mnuConnect_Click(int Index)
{
    // One connect at a time: the relay steps wait, and a second command meanwhile is ignored.
    if (m_connecting || m_stoppingRelay)
        return;
    QDir::setCurrent(startDirectory);
    int k = Index;
    if (mnuUseTS->isChecked()) {
        if (k == 0)
            k = 3;
        else if (k == 1)
            k = 5;
    }
    switch (k) {
    case 0:
    case 1:
        connectDirect(m_mod.gIP, m_mod.gPort, QStringLiteral("FICS"));
        return;
    case 4:
        connectDirect(secondServerHost(), 6000, QStringLiteral("ICC"));
        return;
    case 3:
        runRelay(m_mod.gIP, QString::number(m_mod.gPort));
        return;
    case 5:
        runRelay(defaultServerHost(), QStringLiteral("5000"));
        return;
    default:
        break;
    }
    const std::optional<QString> answer = m_platform.dialogs.input(
        QStringLiteral("Enter IP, Port"), QStringLiteral("Alternate Server"));
    if (!answer || answer->isEmpty())
        return;
    const qsizetype comma = answer->indexOf(u',');
    if (comma < 1 || comma >= answer->size() - 1)
        return;
    const QString host = answer->left(comma);
    const QString portText = answer->mid(comma + 1);
    bool ok = false;
    const int port = portText.trimmed().toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        return;
    if (m_socket->state() != platform::Socket::Closed)
        return;
    connectDirect(host, port, host + QStringLiteral(" Port ") + portText);
}

void frmChessClient::runRelay(const QString &host, const QString &port)
{
    if (m_socket->state() != platform::Socket::Closed)
        return;
    m_connecting = true;
    m_connectCancelled = false;
    zTerminateTimeSeal();
    m_mod.zDelay(0.55);
    QString program;
    for (const QString &name : {QStringLiteral("timeseal.exe"), QStringLiteral("timeseal")}) {
        const QFileInfo info(QDir::current().absoluteFilePath(name));
        if (info.isFile() && info.isExecutable()) {
            program = info.absoluteFilePath();
            break;
        }
    }
    if (m_connectCancelled) {
        m_connecting = false;
        return;
    }
    if (program.isEmpty()) {
        m_connecting = false;
        m_platform.dialogs.message(
            QStringLiteral("Timeseal.exe not found. TimeSeal is not activated."));
        mnuUseTS->setChecked(false);
        connectDirect(host, port.toInt(), QStringLiteral("FICS"));
        return;
    }
    m_relay->start(program, {host, port, QStringLiteral("-p"), QString::number(m_relayPort)});
    m_mod.zDelay(1.1);
    m_connecting = false;
    if (m_connectCancelled) {
        zTerminateTimeSeal();
        return;
    }
    connectDirect(QStringLiteral("127.0.0.1"), m_relayPort, QStringLiteral("Timeseal"));
    serverName = QStringLiteral("FICS");
}

void frmChessClient::mnuClose_Click()
{
    if (m_connecting)
        m_connectCancelled = true;
    m_socket->close();
    connectionChanged();
    zTerminateTimeSeal();
}

bool frmChessClient::zTimeSealHandle() const
{
    return m_relay->isRunning();
}

void frmChessClient::zTerminateTimeSeal()
{
    setWindowTitle(kCaption + QStringLiteral("Closing Timeseal"));
    // No connect starts a relay while this one is being waited for.
    const QScopedValueRollback stopping(m_stoppingRelay, true);
    if (m_relay->isRunning()) {
        // The relay ends by itself when its connection closes; give it up to 7 seconds.
        QEventLoop loop;
        QTimer::singleShot(7000, &loop, &QEventLoop::quit);
        connect(m_relay.get(), &platform::Relay::finished, &loop, &QEventLoop::quit);
        if (m_relay->isRunning())
            loop.exec();
    }
    setWindowTitle(QStringLiteral("Quorvalent - Client"));
    if (m_relay->isRunning())
        m_relay->terminate();
}

void frmChessClient::tcpClient_Close()
{
    m_socket->close();
    // Nothing asked for on this connection is awaited any more, even when it opened and closed
    // between two ticks of the connection timer.
    connectionChanged();
}

void frmChessClient::tcpClient_Error(const QString &description)
{
    const QString d = description.toLower();
    if (d.contains(u"host not found") || d.contains(u"connection is"))
        m_platform.dialogs.message(QStringLiteral("Server not found\nCheck Internet connection"));
    else
        m_platform.dialogs.message(description);
    m_socket->close();
}

void frmChessClient::setStateCaption(int state)
{
    QString text;
    switch (state) {
    case 0:
        text = QStringLiteral("   Closed");
        break;
    case 1:
        text = QStringLiteral("   Open");
        break;
    case 2:
        text = QStringLiteral("Listening");
        break;
    case 3:
        text = QStringLiteral("   Connection pending");
        break;
    case 4:
        text = QStringLiteral("   Resolving host");
        break;
    case 5:
        text = QStringLiteral("   Host resolved");
        break;
    case 6:
        text = QStringLiteral("   Connecting");
        break;
    case 7:
        text = QStringLiteral("   Connected to ") + serverLabel;
        break;
    case 8:
        text = QStringLiteral("   Peer is closing the connection");
        break;
    default:
        text = QStringLiteral("   Error");
        break;
    }
    setWindowTitle(kCaption + text);
}

void frmChessClient::tmrTCP_Timer()
{
    if (!firstTickDone) {
        firstTickDone = true;
        if (mnuAutoCon->isChecked())
            mnuConnect_Click(lastServer);
    }
    const int s = m_socket->state();
    if (s != lastSocketState) {
        lastSocketState = s;
        if (s == platform::Socket::Closed) {
            connectionChanged();
            m_platform.sound.beep();
            m_mod.gMyHandle.clear();
            for (frmChessBoard *board : m_mod.windowsOf<frmChessBoard>())
                board->zEndParms();
            if (auto *seek = m_mod.firstWindow<frmSeek>())
                seek->close();
        }
        setStateCaption(s);
    }
    tmrTCP->start(1000);
}

// ---------------------------------------------------------------------------------------------
// Input road

void frmChessClient::zDataArrival(const QByteArray &bytes)
{
    m_arrival.append(bytes);
    if (m_arrival.parseBusy())
        return; // the running drain takes it
    tmrPrompt->stop();
    login = 0;
    txtSend->setEchoMode(QLineEdit::Normal);
    tmrArrival->stop();
    if (serverLabel == u"Timeseal") {
        serverLabel = serverName;
        setWindowTitle(QStringLiteral("Connected to ") + serverName);
    }
    switch (m_arrival.decide(m_mod.gPrompt)) {
    case ArrivalBuffer::Decision::Wait:
        tmrArrival->start(ArrivalBuffer::kFlushMs);
        return;
    case ArrivalBuffer::Decision::Password:
        // Only a real login prompt names the handle; later text may merely hold the word.
        if (m_dispatcher.loginPromptsLive()) {
            m_mod.gMyHandle = m_mod.gLastSent;
            for (frmChessBoard *board : m_mod.windowsOf<frmChessBoard>())
                board->setPanelText(1, m_mod.gMyHandle);
        }
        break;
    default:
        break;
    }
    drain(false);
}

void frmChessClient::drain(bool flushTail)
{
    m_arrival.drain(flushTail, [this](QStringList &batch) { zDataParse(batch); });
    if (m_arrival.promptTimerWanted())
        tmrPrompt->start(ArrivalBuffer::kPromptMs);
}

void frmChessClient::tmrArrival_Timer()
{
    tmrArrival->stop();
    if (!m_arrival.parseBusy())
        drain(true);
}

void frmChessClient::tmrPrompt_Timer()
{
    tmrPrompt->stop();
    if (m_arrival.hasHeldTail() && !m_arrival.parseBusy())
        m_arrival.drain(true, [this](QStringList &batch) { zDataParse(batch); });
    if (const std::optional<QString> prompt = m_arrival.learnPrompt()) {
        m_mod.gPrompt = *prompt;
        lblPrompt->setText(ArrivalBuffer::promptLabel(lblPrompt->text(), m_mod.gPrompt));
    }
}

void frmChessClient::zDataParse(QStringList &lineBatch)
{
    DispatchContext context;
    context.verbose = mnuStupid->isChecked();
    context.block = mnuBlocked->isChecked();
    context.autoLogon = mnuAutoLogon->isChecked();
    context.seekGraph = mnuSeekGrf->isChecked();
    context.haveHandle = !handle.isEmpty();
    context.havePassword = !password.isEmpty();
    const QList<frmChat *> chats = m_mod.windowsOf<frmChat>();
    for (const frmChat *chat : chats)
        context.chats.append({chat->xBuddy, chat->xBuddyKnown});
    const DispatchResult result = m_dispatcher.zDataParse(std::move(lineBatch), context);
    if (result.cursorFlagCleared)
        cursorFlag = false;
    beginOutput();
    for (const DispatchEffect &effect : result.effects)
        applyEffect(effect);
    endOutput();
    emit awaitedRepliesChanged();
}

void frmChessClient::applyEffect(const DispatchEffect &effect)
{
    using E = DispatchEffect;
    switch (effect.kind) {
    case E::Write:
        writeConsole(effect.text, effect.number, effect.bold);
        break;
    case E::PlaySound:
        m_mod.zPlaySound(effect.text, effect.number);
        break;
    case E::Beep:
        m_platform.sound.beep();
        break;
    case E::SendMsg:
        zSendMsg(effect.text);
        break;
    case E::UnloadSeekGraph:
        if (auto *seek = m_mod.firstWindow<frmSeek>())
            seek->close();
        break;
    case E::ShowSeekGraph:
        m_mod.showTool<frmSeek>();
        break;
    case E::SetLogin:
        login = effect.number;
        break;
    case E::MaskPassword:
        txtSend->setEchoMode(QLineEdit::Password);
        break;
    case E::AutoLogon:
        // The Up key of the command line, run once this parse is over.
        txtSend->setFocus();
        QMetaObject::invokeMethod(this, &frmChessClient::fillLogin, Qt::QueuedConnection);
        break;
    case E::ChatPartner:
    case E::ChatCaption:
    case E::ChatWrite: {
        const QList<frmChat *> chats = m_mod.windowsOf<frmChat>();
        if (effect.number < 0 || effect.number >= chats.size())
            break;
        frmChat *chat = chats.at(effect.number);
        if (effect.kind == E::ChatPartner) {
            chat->xBuddy = effect.text;
            chat->xBuddyKnown = true;
        } else if (effect.kind == E::ChatCaption) {
            chat->setWindowTitle(effect.text);
        } else {
            chat->zWrite(effect.text, effect.number2);
        }
        break;
    }
    case E::EndGame: {
        int game = effect.number;
        frmChessBoard *board = m_mod.zFindBoardOrIdle(game);
        if (!board)
            break;
        const GameEndReaction reaction =
            zEndGameReaction(board->xMyRel().toInt(), mnuSeekGrf->isChecked());
        if (reaction.fitebell)
            m_mod.zPlaySound(QStringLiteral("fitebell.wav"), m_mod.gSoundMove);
        if (reaction.beep)
            m_platform.sound.beep();
        if (reaction.endBoard)
            board->zEndParms();
        if (reaction.showSeekGraph)
            m_mod.showTool<frmSeek>();
        break;
    }
    case E::RouteStyle12:
        m_mod.zRouteStyle12(effect.text, true);
        break;
    case E::Holdings:
        if (frmChessBoard *board = m_mod.zFindGameBoard(m_mod.gStyle12.GameNumber))
            board->zSetBughouse(effect.text);
        break;
    case E::ShowPosition:
        showPosition();
        break;
    case E::ListingDone:
        // The window's state takes the listing; an open window shows it, a closed one is not
        // opened for it.
        m_mod.toolStates().listingEnded(effect.number, m_mod, effect.number2);
        break;
    }
}

void frmChessClient::showPosition()
{
    const int game = m_mod.gStyle12.GameNumber;
    QPointer<frmChessBoard> board = m_mod.zFindGameBoard(game);
    if (!board)
        return;
    board->zSetPosition(false);
    if (!m_mod.gNewGame || !board)
        return;
    board->zExitMove();
    const bool sent = m_mod.zGetMoves(board->xMyRel().toInt(), QString::number(game));
    m_replies.zNewGameMoves(sent);
    m_mod.gMovesTarget = game;
    if (board) {
        board->show();
        board->raise();
        board->activateWindow();
    }
}

void frmChessClient::zSetstate(int newState)
{
    m_replies.zSetstate(newState, m_clock.elapsed(),
                        m_socket->state() == platform::Socket::Connected);
    tmrState->start(int(AwaitedReplies::kReplyTimeoutMs));
}

void frmChessClient::tmrState_Timer()
{
    const qint64 now = m_clock.elapsed();
    if (!m_replies.onReplyTimer(now) && m_replies.timerRunning())
        tmrState->start(int(std::max<qint64>(1, m_replies.msUntilExpiry(now))));
    emit awaitedRepliesChanged();
}

bool frmChessClient::waitForReplySlot()
{
    ReplyWait wait(m_clock.elapsed());
    QPointer<frmChessClient> self(this);
    for (;;) {
        switch (wait.next(m_clock.elapsed(), m_replies.zAwaitingReply())) {
        case ReplyWait::Step::Send:
            return true;
        case ReplyWait::Step::GiveUp:
            return false;
        case ReplyWait::Step::Yield: {
            // Sleeps in the event loop until a reply ends or the time is up; a slow tick covers
            // flags cleared by anything that does not announce it.
            QEventLoop loop;
            const qint64 left = std::max<qint64>(0, wait.deadlineMs() - m_clock.elapsed()) + 1;
            QTimer::singleShot(int(std::min<qint64>(left, 100)), &loop, &QEventLoop::quit);
            connect(this, &frmChessClient::awaitedRepliesChanged, &loop, &QEventLoop::quit);
            loop.exec();
            if (!self)
                return false;
            break;
        }
        }
    }
}

void frmChessClient::connectionChanged()
{
    m_replies.zConnectionChanged();
    m_dispatcher.zConnectionChanged();
    tmrState->stop();
    emit awaitedRepliesChanged();
}
