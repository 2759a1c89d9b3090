#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

#include "board/boardpicture.h"
#include "board/boardplacement.h"
#include "board/clocklabel.h"
#include "board/logic/boardlayout.h"
#include "board/logic/boardstate.h"
#include "board/logic/clocks.h"
#include "board/logic/holdings.h"
#include "board/logic/liveupdate.h"
#include "board/logic/makemove.h"
#include "board/logic/moveentry.h"
#include "board/logic/navigation.h"
#include "board/logic/pgnreader.h"
#include "board/movegrid.h"
#include "board/movelabel.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;

class BoardMouse;
class BoardPgnReader;
class CommandLine;
class modChess;

// A board window: one game on screen, live from the server, read from a file or played
// locally, or none (idle, relation -100). This part is its frame: placement, menus, the
// command buttons and command line, the status bar, and the rules by which it closes; the
// layout of the drawn board with the move list, clocks and holdings around it; and the live
// update that a position from the server brings.
class frmChessBoard : public QWidget
{
    Q_OBJECT
    // First, as the public references below point into them.
    modChess &m_mod;
    BoardState m_state;
    PlayState m_play;
    MoveListMarks m_marks;

public:
    explicit frmChessBoard(modChess &mod);
    ~frmChessBoard() override;

    // The position and bookkeeping of the game shown.
    BoardState &boardState() { return m_state; }
    const BoardState &boardState() const { return m_state; }

    // What move entry and the move maker read of the game besides the squares.
    PlayState &playState() { return m_play; }
    const PlayState &playState() const { return m_play; }
    // Move entry on this board; the mouse on the drawn board drives it.
    MoveEntry &moveEntry() { return m_entry; }

    // Public variables other windows read by name; gameIndex and id live in the board state,
    // the flags of the game in the play state.
    int &gameIndex;
    int &id;
    QString currentGame; // title of the game shown; "" when none
    bool &icsMode; // a live server game is shown
    bool &noPlay; // mouse move entry refused

    // Properties: the relation as text ("-100" when idle), the last game number (kept when
    // the board goes idle), and the game's title (which also fills status panels 2 and 3).
    QString xMyRel() const { return m_state.xMyRel(); }
    int xGameNum() const { return m_state.xGameNum(); }
    QString xGame();

    // Operations the session calls by name.
    // Takes the shared gStyle12 as this board's position record.
    void zGS();
    // Applies the position record to the board: the changed squares; unless init, also the move
    // list and label, a new game's set-up, the sound, the last-move frame and the clocks; then a
    // stored premove. noShow leaves the squares unpainted.
    void zSetPosition(bool init, bool noShow = false);
    // Frames the squares of the last move, given in the server's verbose form.
    void zHighlightMove(const QString &a);
    // Pieces in hand from a holdings line ("<b1> ... [QNP] ... [bb]").
    void zSetBughouse(const QString &a);
    // A new game took this board: move entry pauses for a moment.
    void zExitMove();
    // The game has ended: the board becomes idle and keeps what it shows.
    void zEndParms();
    // The live game shown has ended with this end line ("{Bob resigns} 1-0"): its record, which
    // "Store PGN" writes, takes it. An empty line (an end without a result) changes nothing.
    void takeGameEnd(const QString &endLine);
    // The board takes another game (a live one, a review, a file): nothing of the game it showed
    // before stays. The clocks stop and show nothing until the new game gives them times, the
    // status bar loses the old title and message, the pieces in hand and the last-move frame go,
    // the loaded-game marks are cleared, and Black is put at the bottom when blackBelow says so.
    // The caption is left to the caller.
    void clearPreviousGame(bool blackBelow);
    // Lays the board out (zp: for a new game): the square size from the window's height, the
    // piece images that fit, every square drawn afresh, the window snapped to the size the board
    // needs and the controls placed around it.
    void zBoardSetup(bool zp);
    // The command line takes the shared colours and font again.
    void applyStyle();
    // Shows what was painted on the board since the last commit.
    void zUpdate();
    // Sets the piece set; the layout that follows picks its images.
    void zSetBookup(int n, int siz);
    // The background colour of the piece images in use (RGB), which is left out when they are
    // drawn.
    QRgb zGetSquareBackGroundColor() const;
    // Counts the move rows the list shows (visibleRows).
    void zFindBottomRow();
    // Scrolls the move list so that the row of currentMove shows.
    void zSetTop(int currentMove);
    // Clears the move list and writes its header; the next move is 1.
    void zInitMoveGrid();
    // Fills the move list's rows from the move texts.
    void zFillMoveList();

    // Navigation: -2 to the start, -1 one half-move back, 1 one forward, 2 to the end. An
    // examined game sends the server's commands; a live game shows older positions without
    // touching the game; a local game takes back or replays its moves.
    void zReposition(int n);
    // A local game jumps to the position after the move in a cell of the list.
    void zGoToPosition(int row, int col);
    // A local game back to its set-up position, the move list filled from the move texts.
    void zStart();

    // Loads the shared move list gMoveList: the moves go into the list and the move texts and
    // are replayed from the start, each position stored; a live board then shows its live
    // position again, a review (gMovesTarget Review) its start. The caption, the game's title and
    // the console's copy of the list's two header lines follow the list.
    void zParseMoves();
    // Sets this free board up to step through gMoveList as a loaded game.
    void zReviewGame();
    // "m:ss" of a clock in seconds.
    static QString zTimeFix(int tm) { return BoardClocks::zTimeFix(tm); }
    // The clocks' look at nowMs when the shared clock tick wakes the board: counts the side to
    // move's clock down at each change of second. Returns when the next look is due (none while
    // no clock runs).
    std::optional<qint64> tmrClock_Timer(qint64 nowMs);
    const BoardClocks &clocks() const { return m_clocks; }
    // The layout last applied, in the coordinates below the menu bar.
    const boardlayout::Layout &layout() const { return m_layout; }
    // Shows or hides a button so that it never runs into the command line.
    void zSolveConflict(QPushButton *b);
    // Enter in the command line: hands the line to the session while connected.
    void zTxtSend(int &KeyAscii);
    void zSendMsg(const QString &Msg);
    // Opens the examine window for this board.
    void zExamine();
    // PGN files. The open and save dialogs ("PGN Files (*.pgn)"), starting in the folder of the
    // last file read or written (gPGNPath); the empty text when cancelled. ftype 1 is a PGN
    // file, the only kind.
    QString zLoadFile(int ftype);
    QString zSaveFile(int ftype);
    // Indexes a file, lists its games in the chooser and waits for the choice without blocking;
    // a chosen game is read onto the board.
    void zLoadPGN(const QString &fileName);
    // Reads the movetext of the game at which the file stands and loads it into the board.
    void zReadPGNgame(pgnreader::LineReader &file);
    // Turns a movetext into the board's move texts and replays them from the start position;
    // cut: the text was cut short at the reader's bound.
    void zParsePGN(const QString &g, bool cut = false);
    // The board waits for the game chooser's answer.
    bool waitingForGameChoice() const;

    // Placement in section "Board", in twips.
    void zGetReg();
    void zSaveReg();

    // Status bar panel n (1 to 3); other numbers read "" and write nothing.
    QString panelText(int n) const;
    void setPanelText(int n, const QString &text);

    // Window size in twips as the settings count it.
    int outerWidthTwips() const;
    int outerHeightTwips() const;

    // Public for tests: the window's own bookkeeping, which no other window reads.
    bool &gameLoaded; // the move list holds a loaded game
    bool reviewMode = false; // the move list is stepped through
    bool &dropGame; // the game shows pieces in hand
    Holdings holdings;
    // The move list's last move entered (number, colour 0 White or 1 Black) and, in an examined
    // game, the cell of the position the server shows.
    int &lastMoveNo;
    int &lastColumn;
    int &serverRow;
    int &serverCol;
    int visibleRows = 0; // move rows the list shows at once, as the scrolling counts them
    bool resizePending = false; // a resize waits for the re-layout timer
    int squareTwips = 900; // the square size of the last layout

    // Public for tests: the controls and menus, which the tests and benchmarks find and drive as
    // a user would; other windows go through the operations above.
    BoardPicture *picChess = nullptr; // the drawn board
    MoveGrid *grdMoves = nullptr;
    QWidget *picC = nullptr; // navigation strip above the move list
    // To the start, one half-move back, forward, to the end (object names cmdScroll0, 1, 3, 4).
    std::array<QToolButton *, 4> cmdScroll{};
    MoveLabel *lblMove = nullptr; // the current move, in the strip
    std::array<QLabel *, 2> lblColor{}; // "White", "Black"
    std::array<ClockLabel *, 2> lblTime{}; // White's and Black's clock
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

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The controls and menus, built one group at a time.
    void buildControls();
    void buildMouse();
    void buildNavigationStrip();
    void buildMoveLabel();
    void buildClocks();
    void buildCommandLine();
    void buildCommandButtons();
    void buildHoldings();
    void buildStatusPanels();
    void buildTimers();
    void buildMenus();
    void buildFileMenu();
    void buildBoardMenu();
    void buildActionsMenu();
    void buildInterfaceMenu();
    void buildPopupMenus();
    void buildHelpAndExit();
    void formLoad();
    // An id no other open board has, from the millisecond count.
    int uniqueId() const;
    // The stored place (or the old position file's), cascaded from the boards standing there.
    void placeAtStart();
    int menuTop() const;
    void followBottom();
    void applyLayout();
    // Every square was painted afresh: the last move of a live game, or of a finished game
    // whose final position is on view, gets its frame back, and so do a stored premove's
    // squares and a lifted piece's square.
    void frameAgain();
    // The final position of the game that ended on this board is on view.
    bool finalPositionOnView() const;
    // The steps of a live position: a new game forgets the one before and begins; the move
    // list and label take the position; the clocks follow it.
    void forgetEarlierGame(const Style12Rec &rec);
    liveupdate::Step writeMoveList(const Style12Rec &rec);
    void beginLiveGame(const Style12Rec &rec);
    void followClocks(const Style12Rec &rec);
    void showClock(int side);
    // Asks the shared clock tick to wake the board when its clocks can next change.
    void scheduleClock();
    void tickChessSet();
    // A move made on the board by mouse: off a live game it goes into the move list.
    void moveMade(const EntryEffect &fx);
    // After a live game's move list was replayed: the board shows the server's position again,
    // keeping a last move newer than the list's (before: the marks the list found).
    void backToLivePosition(const MoveListMarks &before);
    // Carries out what a step of navigation asks of the window.
    void applyNavigation(const NavStep &step);
    void cmdScroll_Click(int index);
    void grdMoves_Click(int row, int col);
    void lblMove_Click();

    void cmdTell_Click(int index);
    void cmdDraw_Click();
    void cmdRes_Click();
    void cmdUn_Click();
    void confirmAndSend(const QString &text);
    void mnuNew_Click();
    void mnuPGN_Click();
    void mnuSavePGN_Click();
    // The game chosen from a file, the file standing at its first line: the board leaves a
    // server game it shows and reads this one.
    void readChosenGame(const pgnreader::IndexRecord &rec, pgnreader::LineReader &file);
    // A game the user plays is not left for another: true, after saying why, while one is on.
    bool refusesLeaving(const QString &why);
    // The same for a game read from a file.
    bool refusesReading();
    // The board leaves the server game it shows, observed or examined ("unob n", "unex"), and
    // keeps it as a finished game.
    void leaveServerGame();
    // Says on the status bar where reading a game stopped short of its end; "" clears it.
    void showReadingStop(const QString &text);
    // What leaving the server game shown sends: "unob n" for an observed game, "unex" for an
    // examined one, "" otherwise.
    QString leaveCommand() const;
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

    // The current folder at start-up, where the old position file is looked for.
    QString appFolder;
    // From the start of start-up until the board is set up: a resize starts no re-layout.
    bool loading = false;
    CommandLine *m_commandLine = nullptr;
    BoardPlacement m_placement;
    bool m_resizeTicked = false;
    MoveEntry m_entry;
    std::unique_ptr<MoveNavigation> m_nav;
    BoardMouse *m_mouse = nullptr;
    BoardClocks m_clocks;
    boardlayout::Layout m_layout;
    BoardPgnReader *m_pgn = nullptr;
    // The last position of the live game that ended on this board, with its last move, while
    // the board still holds that game.
    struct FinalPosition
    {
        pieces::BoardArray board{};
        int ply = 0;
        QString verboseMove;
        int sideFlag = 0;
    };
    std::optional<FinalPosition> m_finalPosition;
};
