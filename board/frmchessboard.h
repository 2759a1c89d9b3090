#pragma once

#include <array>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "board/logic/boardstate.h"
#include "board/logic/holdings.h"

class CommandLine;
class modChess;

// A board window: one game on screen, live from the server, read from a file or played
// locally, or none (idle, relation -100). This part is its frame: placement, menus, the
// command buttons and command line, the status bar, and the rules by which it closes.
class frmChessBoard : public QWidget
{
    Q_OBJECT
    // First, as the public references below point into it.
    modChess &m_mod;
    BoardState m_state;

public:
    explicit frmChessBoard(modChess &mod);
    ~frmChessBoard() override;

    // The position and bookkeeping of the game shown.
    BoardState &boardState() { return m_state; }
    const BoardState &boardState() const { return m_state; }

    // Public variables other windows read by name; gameIndex and id live in the board state.
    int &gameIndex;
    int &id;
    QString currentGame; // title of the game shown; "" when none
    bool icsMode = false; // a live server game is shown
    bool noPlay = false; // mouse move entry refused
    bool gameLoaded = false; // the move list holds a loaded game
    bool reviewMode = false; // the move list is stepped through
    bool dropGame = false; // the game shows pieces in hand
    Holdings holdings;

    // Properties: the relation as text ("-100" when idle), the last game number (kept when
    // the board goes idle), and the game's title (which also fills status panels 2 and 3).
    QString xMyRel() const { return m_state.xMyRel(); }
    int xGameNum() const { return m_state.xGameNum(); }
    QString xGame();

    // Operations the session calls by name.
    // Takes the shared gStyle12 as this board's position record.
    void zGS();
    // Applies the position record to the board (drawn by the board painting).
    void zSetPosition(bool init, bool noShow = false);
    // Pieces in hand from a holdings line ("<b1> ... [QNP] ... [bb]").
    void zSetBughouse(const QString &a);
    // A new game took this board: move entry pauses for a moment.
    void zExitMove();
    // The game has ended: the board becomes idle and keeps what it shows.
    void zEndParms();
    // Lays the board out (zp: for a new game) and refreshes it.
    void zBoardSetup(bool zp);
    void zUpdate();
    // Shows or hides a button so that it never runs into the command line.
    void zSolveConflict(QPushButton *b);
    // Enter in the command line: hands the line to the session while connected.
    void zTxtSend(int &KeyAscii);
    void zSendMsg(const QString &Msg);
    // Opens the examine window for this board.
    void zExamine();
    // Placement in section "Board", in twips.
    void zGetReg();
    void zSaveReg();

    // Status bar panel n (1 to 3); other numbers read "" and write nothing.
    QString panelText(int n) const;
    void setPanelText(int n, const QString &text);

    // Window size in twips as the settings count it.
    int outerWidthTwips() const;
    int outerHeightTwips() const;

    // Controls.
    QWidget *picChess = nullptr; // the board area; the board painting draws into it
    QLineEdit *txtSend = nullptr;
    std::array<QPushButton *, 10> cmdTell{};
    QPushButton *cmdRes = nullptr;
    QPushButton *cmdDraw = nullptr;
    QPushButton *cmdUn = nullptr;
    std::array<QLabel *, 2> lblBug{};
    QStatusBar *stbGame = nullptr;
    std::array<QLabel *, 3> stbPanel{};
    QTimer *tmrResize = nullptr;
    QTimer *tmrNoPlay = nullptr;

    // Menus.
    QMenuBar *menuBar = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuNew = nullptr;
    QAction *mnuReadPGN = nullptr;
    QAction *mnuStorePGN = nullptr;
    QAction *mnuFileExit = nullptr;
    QMenu *mnuBoardMenu = nullptr;
    QAction *mnuFlip = nullptr;
    QAction *mnuClean = nullptr;
    QAction *mnuColors = nullptr;
    QAction *mnuBookup = nullptr;
    QAction *mnuTarvel = nullptr;
    QAction *mnuGNU = nullptr;
    QMenu *mnuActions = nullptr;
    QAction *mnuSeek = nullptr;
    QAction *mnuMatch = nullptr;
    QAction *mnuDraw = nullptr;
    QAction *mnuResign = nullptr;
    QAction *mnuEval = nullptr;
    QAction *mnuSelfCheck = nullptr;
    QMenu *mnuInterface = nullptr;
    QAction *mnuSeekGraph = nullptr;
    QAction *mnuVars = nullptr;
    QAction *mnuNotes = nullptr;
    QAction *mnuOptions = nullptr;
    QMenu *mnuPromote = nullptr; // pop-up menus opened at the mouse by move entry
    QMenu *mnuDrop = nullptr;
    QMenu *mnuHelpMenu = nullptr;
    QAction *mnuICHelp = nullptr;
    QAction *mnuHelp = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuTest = nullptr;

    // Placement read at start-up, in twips.
    int placeLeft = 0;
    int placeTop = 0;
    int placeWidth = 0;
    int placeHeight = 0;
    QString appFolder;
    bool loading = false;
    bool resizePending = false;
    int squareTwips = 900;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void formLoad();
    void readPositionFile();
    void placeWindow();
    void placeControls();
    void tickChessSet();

    void cmdTell_Click(int index);
    void cmdDraw_Click();
    void cmdRes_Click();
    void cmdUn_Click();
    void confirmAndSend(const QString &text);
    void mnuNew_Click();
    void mnuFlip_Click();
    void mnuClean_Click();
    void mnuColors_Click();
    void chooseChessSet(int set);
    void mnuSeek_Click(bool matchMode);
    void mnuSelfCheck_Click();
    void mnuSeekGraph_Click();
    void tmrResize_Timer();
    void tmrNoPlay_Timer();

    // Whether this board may close now; sends what leaving its game needs.
    bool queryUnload();

    CommandLine *m_commandLine = nullptr;
    bool m_resizeTicked = false;
};
