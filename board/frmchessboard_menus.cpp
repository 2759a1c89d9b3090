/*
 * Builds the board window's widgets, menus and pop-up menus, and connects each button, menu item
 * and the command line to the handler that acts on it. buildControls and buildMenus each run a
 * fixed sequence of build steps; the move label is masked against the scroll buttons, so those
 * buttons must exist and be placed first. Most handlers end by sending text to the server, either
 * through the command line object or through the module's zSendMsg. New Game, Flip, Clean and the
 * chess-set items change the board state and then redraw it with zBoardSetup and zUpdate.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "board/boardmouse.h"
#include "board/boardtools.h"
#include "board/frmchessboard.h"
#include "board/logic/clocks.h"
#include "board/movelabel.h"
#include "session/frmchessclient.h"
#include "session/modchess.h"
#include "tools/toolwindows.h"
#include "widgets/commandline.h"
#include "widgets/fitlabel.h"
#include "widgets/windowparts.h"

using namespace Qt::StringLiterals;

// The board window's controls and menus, and what its buttons, menu items and command line
// do.

namespace {

// A navigation button's picture: a triangle pointing left or right, with a bar before it for
// the buttons that go to the start or the end.
QIcon navigationIcon(bool right, bool bar)
{
    // An 11 by 11 transparent pixmap. The tip sits at x 10.5 when pointing right and at 0.5 when
    // pointing left. With a bar, the base moves one pixel to leave room for a 2-pixel bar at the
    // pointing end: right means base 3.5 and bar 8.5 to 10.5, left means base 7.5 and bar 0.5 to
    // 2.5.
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

// The bold Arial of the strip, the clocks and the small buttons, pixelSize pixels high.
QFont boldArial(int pixelSize)
{
    QFont font(u"Arial"_s);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Ctrl plus the given key, for the menu shortcuts below.
QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

using windowparts::item;

} // namespace

// ---------------------------------------------------------------------------------------------
// Controls and menus

void frmChessBoard::buildControls()
{
    buildMouse();
    // The navigation strip creates the scroll buttons before buildMoveLabel masks the label
    // against them; the label's mask and margins depend on their geometry.
    buildNavigationStrip();
    buildClocks();
    buildCommandLine();
    buildCommandButtons();
    buildHoldings();
    buildStatusPanels();
    buildTimers();
}

void frmChessBoard::buildMouse()
{
    BoardMouse::Hooks hooks;
    // Commands from move entry go out through this window's zSendMsg, which forwards them to the
    // module.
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
        // firstWindow gives null when no self-check window is open, and then nothing is reset.
        if (frmSelfCheck *check = m_mod.firstWindow<frmSelfCheck>())
            check->zReset();
    };
    // Shown until the game's position is on view again, or the game ends.
    hooks.notice = [this](const QString &text) {
        stbGame->showMessage(text);
    };
    // The mouse handler gets the board widget, the entry state, the module and the platform's
    // dialogs and sound; it is parented to this window.
    m_mouse = new BoardMouse(*picChess, m_entry, m_mod, m_mod.platform().dialogs,
                             m_mod.platform().sound, std::move(hooks), this);
}

void frmChessBoard::buildNavigationStrip()
{
    picC->setObjectName(u"picC"_s);
    const std::array<QString, 4> scrollTips = {u"Start"_s, u"Back"_s, u"Forward"_s, u"End"_s};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QToolButton(picC);
        // cmdScroll_Click later passes index - 2 to zReposition, so Start, Back, Forward and End
        // become steps -2, -1, 1 and 2.
        const int index = i < 2 ? i : i + 1; // the navigation numbers them 0, 1, 3, 4
        button->setObjectName(u"cmdScroll%1"_s.arg(index));
        // Buttons 2 and 3 (Forward, End) point right; buttons 0 and 3 (Start, End) carry the bar.
        button->setIcon(navigationIcon(i >= 2, i == 0 || i == 3));
        button->setIconSize(QSize(11, 11));
        button->setToolTip(scrollTips[size_t(i)]);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(boardlayout::kScrollButtons[size_t(i)]);
        // index is captured by value, so each button keeps its own number.
        connect(button, &QToolButton::clicked, this, [this, index] { cmdScroll_Click(index); });
        cmdScroll[size_t(i)] = button;
    }
    connect(grdMoves, &MoveGrid::cellClicked, this, &frmChessBoard::grdMoves_Click);
    connect(lblMove, &MoveLabel::clicked, this, &frmChessBoard::lblMove_Click);
    buildMoveLabel();
}

void frmChessBoard::buildMoveLabel()
{
    lblMove->setObjectName(u"lblMove"_s);
    lblMove->setGeometry(boardlayout::kMoveLabel);
    // The label fills its own background, and its right end lies under the forward button:
    // masked off, a new move repaints the label alone, not the strip and the button as well.
    // Its text is fitted and centred in what the buttons leave of it.
    lblMove->setAutoFillBackground(true);
    QRegion shown(lblMove->rect());
    QRect clear = lblMove->rect();
    for (const QToolButton *button : cmdScroll) {
        // Each button's rectangle is moved into label coordinates. It is cut out of the mask, and
        // if it overlaps the text area, that area shrinks from the side the button's centre lies
        // on.
        const QRect over = button->geometry().translated(-lblMove->pos());
        shown -= QRegion(over);
        if (!over.intersects(clear))
            continue;
        if (over.center().x() < clear.center().x())
            clear.setLeft(over.right() + 1);
        else
            clear.setRight(over.left() - 1);
    }
    lblMove->setMask(shown);
    // The margins are what clear lost on each side. For example, with a label 100 wide and a
    // button covering x 80 to 99, clear.right becomes 79 and the right margin is 100 - 1 - 79 =
    // 20.
    lblMove->setContentsMargins(clear.left(), 0, lblMove->width() - 1 - clear.right(), 0);
    lblMove->setAlignment(Qt::AlignCenter);
    lblMove->setFont(boldArial(12));
}

void frmChessBoard::buildClocks()
{
    const QFont clockFont = boldArial(17);
    // Slot 0 is White and slot 1 is Black, matching the side numbers that showClock takes.
    for (int i = 0; i < 2; ++i) {
        auto *name = new QLabel(i == 0 ? u"White"_s : u"Black"_s, this);
        name->setObjectName(u"lblColor%1"_s.arg(i));
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblColor[size_t(i)] = name;
        auto *clock = new ClockLabel(this);
        clock->setObjectName(u"lblTime%1"_s.arg(i));
        clock->setFont(clockFont);
        lblTime[size_t(i)] = clock;
        // Shows the initial text and shade held by m_clocks for this side.
        showClock(i);
    }
}

void frmChessBoard::buildCommandLine()
{
    // The kibitz and whisper prefixes are built when called, so they always carry the current
    // gameIndex.
    m_commandLine = windowparts::commandLine(
        txtSend, m_mod, [this] { return u"xKibitz %1 "_s.arg(gameIndex); },
        [this] { return u"xWhisper %1 "_s.arg(gameIndex); },
        [this] {
            // zTxtSend takes the key by reference, so a variable is needed. Passing 13 makes the
            // command line submit as if Enter were pressed.
            int key = 13;
            zTxtSend(key);
        });
}

void frmChessBoard::buildCommandButtons()
{
    cmdTell =
        windowparts::quickCommandButtons(this, m_mod, font(), [this](int i) { cmdTell_Click(i); });
    cmdRes->setObjectName(u"cmdRes"_s);
    cmdDraw->setObjectName(u"cmdDraw"_s);
    cmdUn->setObjectName(u"cmdUn"_s);
    // The un-examine and un-observe button stays hidden until zGS finds that the state offers it.
    cmdUn->hide();
    // Captions of a few letters, shrunk where needed to fit the small square buttons.
    const QFont buttonFont = boldArial(9);
    for (QPushButton *b : {cmdRes, cmdDraw, cmdUn}) {
        b->setFocusPolicy(Qt::NoFocus);
        // Each caption's font is shrunk to fit 6 pixels inside the button width.
        b->setFont(fittedFont(buttonFont, b->text(), boardlayout::kButton - 6));
    }
    connect(cmdRes, &QPushButton::clicked, this, &frmChessBoard::cmdRes_Click);
    connect(cmdDraw, &QPushButton::clicked, this, &frmChessBoard::cmdDraw_Click);
    connect(cmdUn, &QPushButton::clicked, this, &frmChessBoard::cmdUn_Click);
}

void frmChessBoard::buildHoldings()
{
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(u"[]"_s, this);
        label->setObjectName(u"lblBug%1"_s.arg(i));
        // Holdings labels stay hidden until zSetBughouse parses a drop game's holdings.
        label->hide();
        lblBug[size_t(i)] = label;
    }
}

void frmChessBoard::buildStatusPanels()
{
    stbGame->setObjectName(u"stbGame"_s);
    stbGame->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(stbGame);
        panel->setObjectName(u"stbPanel%1"_s.arg(i + 1));
        // Only the middle panel stretches, so it takes the status bar's spare width.
        stbGame->addWidget(panel, i == 1 ? 1 : 0);
        stbPanel[size_t(i)] = panel;
    }
}

void frmChessBoard::buildTimers()
{
    tmrResize->setObjectName(u"tmrResize"_s);
    tmrNoPlay->setObjectName(u"tmrNoPlay"_s);
    connect(tmrResize, &QTimer::timeout, this, &frmChessBoard::tmrResize_Timer);
    connect(tmrNoPlay, &QTimer::timeout, this, &frmChessBoard::tmrNoPlay_Timer);
}

void frmChessBoard::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"menuBar"_s);
    // In the bar in this order; the pop-up menus stand outside it.
    buildFileMenu();
    buildBoardMenu();
    buildActionsMenu();
    buildInterfaceMenu();
    buildPopupMenus();
    buildHelpAndExit();
    windowparts::menuShortcuts(this, {mnuBoardMenu, mnuActions});
}

void frmChessBoard::buildFileMenu()
{
    mnuFile = windowparts::menu(menuBar, u"mnuFile", u"&File"_s);
    mnuNew = item(mnuFile, u"mnuNew", u"&New Game"_s);
    mnuReadPGN = item(mnuFile, u"mnuReadPGN", u"&Read PGN"_s);
    mnuStorePGN = item(mnuFile, u"mnuStorePGN", u"Store &PGN"_s);
    // Store PGN stays disabled until a parsed move list enables it.
    mnuStorePGN->setEnabled(false);
    mnuFile->addSeparator();
    mnuFileExit = item(mnuFile, u"mnuFileExit", u"&Exit"_s);
    connect(mnuNew, &QAction::triggered, this, &frmChessBoard::mnuNew_Click);
    connect(mnuReadPGN, &QAction::triggered, this, &frmChessBoard::mnuPGN_Click);
    connect(mnuStorePGN, &QAction::triggered, this, &frmChessBoard::mnuSavePGN_Click);
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
}

void frmChessBoard::buildBoardMenu()
{
    mnuBoardMenu = windowparts::menu(menuBar, u"mnuBoardMenu", u"&Board"_s);
    mnuFlip = item(mnuBoardMenu, u"mnuFlip", u"&Flip"_s, ctrl(Qt::Key_F));
    mnuClean = item(mnuBoardMenu, u"mnuClean", u"C&lean"_s, ctrl(Qt::Key_L));
    mnuColors = item(mnuBoardMenu, u"mnuColors", u"&Colors"_s);
    mnuBoardMenu->addSeparator();
    mnuBookup = item(mnuBoardMenu, u"mnuBookup", u"Bookup"_s);
    mnuTarvel = item(mnuBoardMenu, u"mnuTarvel", u"Tarvel"_s);
    mnuGNU = item(mnuBoardMenu, u"mnuGNU", u"GNU"_s);
    // The three chess-set items are checkable, and chooseChessSet receives their index 0, 1 or 2.
    for (QAction *set : {mnuBookup, mnuTarvel, mnuGNU})
        set->setCheckable(true);
    connect(mnuFlip, &QAction::triggered, this, &frmChessBoard::mnuFlip_Click);
    connect(mnuClean, &QAction::triggered, this, &frmChessBoard::mnuClean_Click);
    connect(mnuColors, &QAction::triggered, this, &frmChessBoard::mnuColors_Click);
    connect(mnuBookup, &QAction::triggered, this, [this] { chooseChessSet(0); });
    connect(mnuTarvel, &QAction::triggered, this, [this] { chooseChessSet(1); });
    connect(mnuGNU, &QAction::triggered, this, [this] { chooseChessSet(2); });
}

void frmChessBoard::buildActionsMenu()
{
    mnuActions = windowparts::menu(menuBar, u"mnuActions", u"&Actions"_s);
    mnuSeek = item(mnuActions, u"mnuSeek", u"&Seek"_s, ctrl(Qt::Key_S));
    mnuMatch = item(mnuActions, u"mnuMatch", u"&Match"_s, ctrl(Qt::Key_M));
    mnuActions->addSeparator();
    mnuDraw = item(mnuActions, u"mnuDraw", u"&Draw"_s, ctrl(Qt::Key_D));
    mnuResign = item(mnuActions, u"mnuResign", u"&Resign"_s, ctrl(Qt::Key_R));
    mnuActions->addSeparator();
    mnuEval = item(mnuActions, u"mnuEval", u"&Eval Player"_s, ctrl(Qt::Key_E));
    mnuSelfCheck = item(mnuActions, u"mnuSelfCheck", u"Self &Check"_s, ctrl(Qt::Key_C));
    mnuSelfCheck->setVisible(false);
    // Seek and Match open the same window; only the matchMode flag differs.
    connect(mnuSeek, &QAction::triggered, this, [this] { mnuSeek_Click(false); });
    connect(mnuMatch, &QAction::triggered, this, [this] { mnuSeek_Click(true); });
    // Draw and Resign share the button handlers, so they ask the same confirmation.
    connect(mnuDraw, &QAction::triggered, this, &frmChessBoard::cmdDraw_Click);
    connect(mnuResign, &QAction::triggered, this, &frmChessBoard::cmdRes_Click);
    connect(mnuEval, &QAction::triggered, this, &frmChessBoard::zExamine);
    connect(mnuSelfCheck, &QAction::triggered, this, &frmChessBoard::mnuSelfCheck_Click);
}

void frmChessBoard::buildInterfaceMenu()
{
    // Hidden as a whole; the main window offers the same windows.
    mnuInterface = windowparts::menu(menuBar, u"mnuInterface", u"&Interface"_s);
    mnuInterface->menuAction()->setVisible(false);
    mnuSeekGraph = item(mnuInterface, u"mnuSeekGraph", u"&Seek Graph"_s);
    windowparts::toolItems(mnuInterface, m_mod, mnuVars, mnuNotes);
    mnuInterface->addSeparator();
    mnuOptions = windowparts::optionsItem(mnuInterface, m_mod);
    connect(mnuSeekGraph, &QAction::triggered, this, &frmChessBoard::mnuSeekGraph_Click);
}

void frmChessBoard::buildPopupMenus()
{
    // Never in the menu bar: move entry opens them at the mouse.
    mnuPromote = new QMenu(u"Promote"_s, this);
    mnuPromote->setObjectName(u"mnuPromote"_s);
    for (const QString &piece : {u"Queen"_s, u"Rook"_s, u"Bishop"_s, u"Knight"_s})
        mnuPromote->addAction(piece);
    mnuDrop = new QMenu(u"Drop Piece"_s, this);
    mnuDrop->setObjectName(u"mnuDrop"_s);
    for (const QString &piece : {u"Queen"_s, u"Rook"_s, u"Bishop"_s, u"Knight"_s, u"Pawn"_s})
        mnuDrop->addAction(piece);
}

void frmChessBoard::buildHelpAndExit()
{
    mnuHelpMenu =
        windowparts::helpMenu(menuBar, u"mnuHelpMenu", m_mod, mnuICHelp, mnuHelp, mnuAbout);
    mnuExit = windowparts::exitItem(menuBar, this);
    // A hidden Test action is added directly to the menu bar.
    mnuTest = menuBar->addAction(u"Test"_s);
    mnuTest->setObjectName(u"mnuTest"_s);
    mnuTest->setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Command line, buttons and menus

void frmChessBoard::zTxtSend(int &KeyAscii)
{
    // Only Enter (13) is acted on. The key is zeroed only when the command line accepted the
    // submit, so the caller treats it as consumed.
    if (KeyAscii == 13 && m_commandLine->submit())
        KeyAscii = 0;
}

void frmChessBoard::zSendMsg(const QString &Msg)
{
    m_mod.zSendMsg(Msg);
}

void frmChessBoard::cmdTell_Click(int index)
{
    // Out-of-range indices are ignored. An empty quick command sends nothing, but focus still
    // returns to the command line.
    if (index < 0 || index >= int(cmdTell.size()))
        return;
    const QString text = m_mod.gQuickCommands[size_t(index)];
    if (!text.isEmpty())
        m_commandLine->sendText(text);
    txtSend->setFocus();
}

void frmChessBoard::confirmAndSend(const QString &text)
{
    // The question dialog is modal, so the window may be deleted while it is open; the QPointer
    // detects that.
    const QPointer<frmChessBoard> self(this);
    // A zero gConfirmResign sends without asking, and the same setting covers Draw as well as
    // Resign.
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
    confirmAndSend(u"Draw"_s);
}

void frmChessBoard::cmdRes_Click()
{
    confirmAndSend(u"Resign"_s);
}

void frmChessBoard::cmdUn_Click()
{
    const int relation = m_state.boardRec.Relation;
    // Both signs of the examining relation send "unex" and only the observing value sends "unob";
    // any other relation sends nothing.
    if (std::abs(relation) == relation::kExamining)
        zSendMsg(u"unex"_s);
    else if (relation == relation::kObserving)
        zSendMsg(u"unob"_s);
}

void frmChessBoard::zExamine()
{
    frmExamine::zShowFor(m_mod, id);
}

void frmChessBoard::mnuNew_Click()
{
    // A new game takes the board from a server game as a game read from a file does: a game
    // the user plays stays, an observed or examined one is left.
    if (refusesLeaving(
            u"You are playing a game on this board; start a new game once it has ended."_s))
        return;
    // Refusal happens before anything changes, so a played game is left intact.
    leaveServerGame();
    // The new game starts clean: the clocks, the title and message in the status bar and the
    // pieces in hand of a finished or loaded game go.
    clearPreviousGame(m_state.flipped);
    // Resets the squares and layout for a fresh game; the menu handlers below pass false to keep
    // what is set.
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
    // The current cell goes back to the first move's first column.
    grdMoves->setCurrentCell(1, 1);
    lblMove->clear();
    m_state.currentMove = 1;
    // Move 1 with side 1, White, to move, and neither side (1 or -1) castled.
    m_state.sideToMove = 1;
    m_state.setCastled(1, false);
    m_state.setCastled(-1, false);
    setWindowTitle(u"New Board"_s);
    showReadingStop(QString());
    gameLoaded = false;
    // A new board has no move list, so there is nothing to store.
    mnuStorePGN->setEnabled(false);
    zUpdate();
}

void frmChessBoard::mnuFlip_Click()
{
    // The flag flips first so that the board redraws with the new orientation.
    m_state.flipped = !m_state.flipped;
    zBoardSetup(false);
    zUpdate();
}

void frmChessBoard::mnuClean_Click()
{
    zBoardSetup(false);
    zUpdate();
    // noPlay is cleared after the redraw; tmrNoPlay_Timer calls this handler while noPlay is still
    // set.
    noPlay = false;
}

void frmChessBoard::mnuColors_Click()
{
    m_mod.showTool<frmBoardColors>(pos());
}

void frmChessBoard::chooseChessSet(int set)
{
    // The set is stored in the module, its menu tick is updated, and the board is redrawn with it.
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
    // The self-check window sits to the left of the board, clamped at x 0. With the board at x 100
    // and a window 300 wide, it goes to max(0, -200) = 0.
    check->move(std::max(0, x() - check->frameGeometry().width()), y());
}

void frmChessBoard::mnuSeekGraph_Click()
{
    m_mod.showTool<frmSeek>();
    // The main window is told the seek graph is wanted only when a main window exists.
    if (frmChessClient *main = m_mod.mainWindow())
        main->setSeekGraphWanted(true);
}
