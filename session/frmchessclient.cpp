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
#include "session/logic/movelist.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "session/quietscrollbar.h"
#include "session/serverconnection.h"
#include "session/windowframe.h"
#include "tools/frmchat.h"
#include "tools/frmchesshelp.h"
#include "tools/frmhistory.h"
#include "tools/toolwindows.h"

using textnum::leadingInt;
using textnum::pixelsFromTwips;
using textnum::twipsFromPixels;

namespace {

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
    , m_connection(new ServerConnection(mod, mod.platform(), relayPort, this))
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
    m_dispatcher.setListingParser(ReplyKind::Moves, [this](LineBatch &batch, qsizetype i) {
        return zMovesLines(batch, i, m_mod.gMoveList);
    });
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

    platform::Socket &socket = m_connection->socket();
    connect(&socket, &platform::Socket::connected, this, &frmChessClient::connectionChanged);
    connect(&socket, &platform::Socket::dataArrival, this, &frmChessClient::zDataArrival);
    connect(m_connection, &ServerConnection::captionChanged, this, &QWidget::setWindowTitle);
    connect(m_connection, &ServerConnection::closed, this, &frmChessClient::tcpClient_Closed);
    // Nothing asked for on a connection stays awaited once it closes, even when it opened and
    // closed between two ticks of the connection timer.
    connect(&m_connection->socket(), &platform::Socket::closed, this,
            &frmChessClient::connectionChanged);
    connect(m_connection, &ServerConnection::relayMissing, mnuUseTS,
            [this] { mnuUseTS->setChecked(false); });

    formLoad();
    tmrTCP->start(m_mod.timings.socketTickMs);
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
    // The console grows a line at a time; its scroll bar repaints only when that shows.
    txtOutput->setVerticalScrollBar(new QuietScrollBar(Qt::Vertical, txtOutput));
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
    auto item = [](QMenu *menu, const char16_t *name, const QString &caption) {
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
    connect(mnuMatch, &QAction::triggered, this, [this] { frmMatch::zOpen(m_mod, true); });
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
    // Colours, sounds and options start from the shared state's start-up values; the server
    // address is the connection's default.
    m_mod.gIP = ServerConnection::defaultServerAddress();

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

void frmChessClient::applyStyle()
{
    applyConsoleStyle();
    QTextCursor all(txtOutput->document());
    all.select(QTextCursor::Document);
    QTextCharFormat main;
    main.setForeground(colorOf(m_mod.gColorMain));
    all.mergeCharFormat(main);
    txtOutput->moveCursor(QTextCursor::End);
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
    if (mnuAutoCon->isChecked() && tcpClient().state() == platform::Socket::Closed)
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
    m_connection->cancelPending(); // a relay start under way does not connect after all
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
    tcpClient().close();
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
    // The server's reply begins on the line after the echo.
    m_console->endLineBeforeNext();
}

bool frmChessClient::zSendMsg(const QString &Msg)
{
    if (tcpClient().state() != platform::Socket::Connected)
        return false;
    m_mod.zSendLine(Msg);
    m_mod.gLastSent = Msg;
    txtOld = Msg;
    return true;
}

void frmChessClient::zTxtSend(int &KeyAscii)
{
    if (tcpClient().state() != platform::Socket::Connected || KeyAscii != 13)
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
        if (tcpClient().state() == platform::Socket::Connected)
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

void frmChessClient::mnuConnect_Click(int Index)
{
    QDir::setCurrent(startDirectory);
    m_connection->connectTo(Index, mnuUseTS->isChecked());
}

void frmChessClient::mnuClose_Click()
{
    m_connection->close();
    // Nothing asked for on this connection is awaited any more.
    connectionChanged();
}

bool frmChessClient::zTimeSealHandle() const
{
    return m_connection->relayRunning();
}

void frmChessClient::zTerminateTimeSeal()
{
    m_connection->stopRelay();
}

platform::Socket &frmChessClient::tcpClient() const
{
    return m_connection->socket();
}

void frmChessClient::tmrTCP_Timer()
{
    if (!firstTickDone) {
        firstTickDone = true;
        if (mnuAutoCon->isChecked())
            mnuConnect_Click(lastServer);
    }
    m_connection->tick();
    tmrTCP->start(m_mod.timings.socketTickMs);
}

void frmChessClient::tcpClient_Closed()
{
    connectionChanged();
    m_platform.sound.beep();
    m_mod.gMyHandle.clear();
    for (frmChessBoard *board : m_mod.windowsOf<frmChessBoard>())
        board->zEndParms();
    if (auto *seek = m_mod.firstWindow<frmSeek>())
        seek->zUnloadByProgram();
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
    m_connection->dataArrived();
    switch (m_arrival.decide(m_mod.gPrompt)) {
    case ArrivalBuffer::Decision::Wait:
        tmrArrival->start(m_mod.timings.arrivalQuietMs);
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
        tmrPrompt->start(m_mod.timings.promptQuietMs);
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
            seek->zUnloadByProgram();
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
        if (effect.number == ReplyKind::GameList) {
            if (auto *history = m_mod.firstWindow<frmHistory>()) {
                if (effect.number2 == 1)
                    history->zJournalList();
                else if (effect.number2 == 2)
                    history->zStoredList();
                else
                    history->zHistoryList();
            }
        }
        if (effect.number == ReplyKind::Moves)
            m_mod.zMovesArrived(effect.number2);
        if (effect.number == ReplyKind::Sought) {
            if (auto *seek = m_mod.firstWindow<frmSeek>())
                seek->zGraph();
        }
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
                        tcpClient().state() == platform::Socket::Connected);
    tmrState->start(m_mod.timings.replyTimeoutMs);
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
    ReplyWait wait(m_clock.elapsed(), m_mod.timings.replySlotMs);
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
