#include "tools/frmhistory.h"

#include <array>

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include "session/modchess.h"
#include "widgets/textfit.h"

using namespace Qt::StringLiterals;

namespace {

struct Column
{
    const char *header;
    int width; // twips
    Qt::Alignment align;
    int field; // -1: no cell
};

constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment C = Qt::AlignHCenter;
constexpr Qt::Alignment R = Qt::AlignRight;

// Columns per list kind: history, journal, stored.
const std::array<std::array<Column, 10>, 3> kLayouts{{
    {{{"#", 330, L, 0},
      {"R", 300, C, 1},
      {"Rat", 600, C, 3},
      {"C", 300, C, 2},
      {"vs", 600, C, 4},
      {"Opponent", 1590, L, 6},
      {"Type", 1140, L, 7},
      {"ECO", 510, L, 8},
      {"End", 510, L, 9},
      {"Date", 2280, L, 10}}},
    {{{"#", 330, L, 0},
      {"White", 1590, L, 5},
      {"Rat", 600, C, 3},
      {"Black", 1590, L, 6},
      {"Rat", 600, C, 4},
      {"Type", 1140, L, 7},
      {"ECO", 510, L, 8},
      {"End", 510, L, 9},
      {"Result", 1140, C, 1},
      {"", 150, {}, -1}}},
    {{{"#", 330, L, 0},
      {"C", 300, C, 2},
      {"Opponent", 1590, L, 6},
      {"On", 510, R, 4},
      {"Type", 1140, L, 7},
      {"Str", 750, C, 1},
      {"M", 600, L, 9},
      {"ECO", 510, L, 8},
      {"Date", 2280, L, 10},
      {"", 150, {}, -1}}},
}};

// The designed width of the window and the table, and the left of "Exit", in pixels.
constexpr int kWidth = 8220 / 15;
constexpr int kTableWidth = 8235 / 15;
constexpr int kExitLeft = 7260 / 15;

const std::array<QString, 3> kWords{u"History"_s, u"Journal"_s, u"Stored"_s};

const std::array<QString, 3> kEmpty{u" has played no games."_s, u" has no games in the journal."_s,
                                    u" has no stored games."_s};

} // namespace

frmHistory::frmHistory(modChess &mod)
    : ToolWindow(mod, u"frmHistory"_s)
    , tmrHist(new QTimer(this))
    , txtPlayer(new QLineEdit(this))
    , lvwHistory(new QTreeWidget(this))
    , cmdHistory(new QPushButton(u"History"_s, this))
    , cmdJournal(new QPushButton(u"Journal"_s, this))
    , cmdStored(new QPushButton(u"Stored"_s, this))
    , cmdExit(new QPushButton(u"Exit"_s, this))
    , mnuGame(new QMenu(u"Game"_s, this))
{
    setWindowTitle(u"History"_s);
    placeControls();
    setUpTable();
    buildGameMenu();
    connectControls();

    GameListState &state = mod.toolStates().gameList;
    connect(&state, &GameListState::changed, this, &frmHistory::showListing);

    zSetHistory();
    usePlacement(u"History"_s, u"chesshist.def"_s, placement::Keys::Position);
    startOneShot(tmrHist, u"tmrHist"_s, 100, &frmHistory::takePlayer);
}

// Positions in twips; the player box on the tool tip colour.
void frmHistory::placeControls()
{
    setFixedSize(kWidth, 3105 / 15);
    nameControls({{txtPlayer, u"txtPlayer"},
                  {lvwHistory, u"lvwHistory"},
                  {cmdHistory, u"cmdHistory"},
                  {cmdJournal, u"cmdJournal"},
                  {cmdStored, u"cmdStored"},
                  {cmdExit, u"cmdExit"},
                  {mnuGame, u"mnuGame"}});
    lvwHistory->setGeometry(0, 60 / 15, kTableWidth, 2595 / 15);
    txtPlayer->setGeometry(0, 2730 / 15, 1935 / 15, 315 / 15);
    const std::array<QPushButton *, 4> buttons{cmdHistory, cmdJournal, cmdStored, cmdExit};
    const std::array<int, 4> lefts{2160, 3075, 3990, 7260};
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(lefts[i] / 15, 2700 / 15, 915 / 15, 375 / 15);
    QPalette tip = txtPlayer->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    txtPlayer->setPalette(tip);
}

// One game a row, chosen whole; its menu comes up on the row.
void frmHistory::setUpTable()
{
    lvwHistory->setColumnCount(10);
    lvwHistory->setRootIsDecorated(false);
    lvwHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwHistory->setContextMenuPolicy(Qt::CustomContextMenu);
    lvwHistory->setAllColumnsShowFocus(true);
}

// The row menu; "Add Journal" (its slots A to J) shows for a history, "Remove" for a journal.
void frmHistory::buildGameMenu()
{
    auto item = [this](const QString &text, auto slot) {
        QAction *a = mnuGame->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item(u"Examine"_s, &frmHistory::mnuExamine_Click);
    item(u"Review"_s, &frmHistory::mnuReview_Click);
    item(u"Move List"_s, &frmHistory::mnuMoves_Click);
    item(u"Save PGN"_s, &frmHistory::mnuSavePGN_Click);
    item(u"Mail Stored"_s, &frmHistory::mnuMailStored_Click);
    QMenu *add = mnuGame->addMenu(u"Add Journal"_s);
    mnuAddJourn = add->menuAction();
    for (int i = 0; i < 10; ++i) {
        QAction *a = add->addAction(QString(QChar(u'A' + i)));
        connect(a, &QAction::triggered, this, [this, i] { mnuAdd_Click(i); });
    }
    mnuRemove = item(u"Remove"_s, &frmHistory::mnuRemove_Click);
}

void frmHistory::connectControls()
{
    connect(cmdHistory, &QPushButton::clicked, this, [this] { ask(0); });
    connect(cmdJournal, &QPushButton::clicked, this, [this] { ask(1); });
    connect(cmdStored, &QPushButton::clicked, this, [this] { ask(2); });
    connect(txtPlayer, &QLineEdit::returnPressed, this, [this] { ask(0); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(lvwHistory, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (takeSelection())
            mnuGame->popup(lvwHistory->viewport()->mapToGlobal(at));
    });
    connect(lvwHistory, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (takeSelection())
            mnuReview_Click();
    });
}

void frmHistory::setLayout(int kind)
{
    lvwHistory->clear();
    QTreeWidgetItem *header = lvwHistory->headerItem();
    const auto &layout = kLayouts[size_t(kind)];
    for (int c = 0; c < 10; ++c) {
        const Column &col = layout[size_t(c)];
        header->setText(c, QString::fromLatin1(col.header));
        if (col.field >= 0)
            header->setTextAlignment(c, col.align | Qt::AlignVCenter);
        lvwHistory->header()->resizeSection(c, col.width / 15);
    }
    fitTable();
    mnuAddJourn->setVisible(kind == 0);
    mnuRemove->setVisible(kind == 1);
}

void frmHistory::zSetHistory()
{
    setLayout(0);
}
void frmHistory::zSetJournal()
{
    setLayout(1);
}
void frmHistory::zSetStored()
{
    setLayout(2);
}

void frmHistory::ask(int kind)
{
    m_mod.gGameListKind = kind;
    setLayout(kind);
    zGo(kWords[size_t(kind)]);
}

void frmHistory::zGo(const QString &a)
{
    // The reply slot is awaited inside the request; the list is marked as awaited only when
    // the command went out.
    const QString player = txtPlayer->text();
    const QString caption =
        a == kWords[2] ? u"Stored games for "_s + player : a + u" for "_s + player;
    setWindowTitle(caption);
    // Once the request goes out, the table and the header of the last listing are forgotten
    // (a listing that ended during the wait may have named its own player): a reply without a
    // header (no games, no such player) leaves the player just asked for in the box and the
    // caption.
    modChess &mod = m_mod;
    QPointer<frmHistory> self(this);
    const QString command = a + u' ' + player;
    const bool sent = mod.zRequestListing(ReplyKind::GameList, command, [&mod, self, caption] {
        mod.gGameListCount = 0;
        mod.gGameListPlayer.clear();
        mod.gameListNotice.clear();
        GameListState &state = mod.toolStates().gameList;
        state.player.clear();
        state.caption.clear();
        if (self)
            self->setWindowTitle(caption);
    });
    if (!sent) {
        mod.platform().dialogs.message(
            mod.isConnected()
                ? u"Another reply did not end in time: \""_s + command + u"\" was not sent."_s
                : u"Not connected: \""_s + command + u"\" was not sent."_s);
    }
}

void frmHistory::showListing()
{
    const GameListState &state = m_mod.toolStates().gameList;
    // The header of a listing names the player as the server spells it; the name goes into
    // later commands, so only a handle (letters, at most 17) is taken.
    static const QRegularExpression handle(u"^[A-Za-z]{1,17}$"_s);
    if (handle.match(state.player).hasMatch() && txtPlayer->text() != state.player)
        txtPlayer->setText(state.player);
    if (!state.caption.isEmpty())
        setWindowTitle(state.caption);
}

void frmHistory::fill(int kind)
{
    lvwHistory->clear();
    const GameListState &state = m_mod.toolStates().gameList;
    const QList<GameListRow> &rows = state.rows;
    if (rows.isEmpty()) {
        // A refusal (no such player...) in the server's own words; else the player has none. The
        // listing ends inside the handling of server text: the box waits until that is over.
        const QString notice = state.notice.trimmed().replace(u"\r\n"_s, u"\n"_s);
        m_mod.showMessageLater(notice.isEmpty() ? txtPlayer->text() + kEmpty[size_t(kind)]
                                                : notice);
        return;
    }
    const auto &layout = kLayouts[size_t(kind)];
    for (const GameListRow &row : rows) {
        auto *item = new QTreeWidgetItem(lvwHistory);
        for (int c = 0; c < 10; ++c) {
            const Column &col = layout[size_t(c)];
            if (col.field < 0)
                continue;
            item->setText(c, row.F[size_t(col.field)]);
            item->setTextAlignment(c, col.align | Qt::AlignVCenter);
        }
    }
    fitTable();
}

// The columns are at least as wide as designed, and wider where their header or a cell of the
// listing needs it; the table and the window widen with them, up to the screen's width, "Exit"
// staying at the right.
void frmHistory::fitTable()
{
    const int grow = textfit::fitTable(this, kWidth, lvwHistory, lvwHistory->header(), kTableWidth);
    cmdExit->move(kExitLeft + grow, cmdExit->y());
}

void frmHistory::zHistoryList()
{
    fill(0);
}
void frmHistory::zJournalList()
{
    fill(1);
}
void frmHistory::zStoredList()
{
    fill(2);
}

bool frmHistory::takeSelection()
{
    const QList<QTreeWidgetItem *> selected = lvwHistory->selectedItems();
    if (selected.isEmpty())
        return false;
    selGame = selected.first()->text(0);
    selRow = lvwHistory->indexOfTopLevelItem(selected.first()) + 1;
    return true;
}

QString frmHistory::opponentOrGame() const
{
    if (m_mod.gGameListKind == 2) {
        const QTreeWidgetItem *row = lvwHistory->topLevelItem(selRow - 1);
        return row ? row->text(2).trimmed() : QString();
    }
    return selGame;
}

void frmHistory::mnuExamine_Click()
{
    const QString game = m_mod.gGameListKind == 2 ? opponentOrGame() : selGame.trimmed();
    m_mod.zSendMsg(u"ex "_s + txtPlayer->text() + u' ' + game);
}

void frmHistory::mnuReview_Click()
{
    // The request every move list takes: the record starts afresh, the reply is awaited.
    m_mod.gMovesTarget = MovesTarget::review();
    m_mod.zGetMoves(relation::kStoredGame, txtPlayer->text() + u' ' + opponentOrGame());
}

void frmHistory::mnuMoves_Click()
{
    m_mod.zSendCommand(u"smoves "_s + txtPlayer->text() + u' ' + opponentOrGame());
}

void frmHistory::mnuSavePGN_Click()
{
    // Taken before the dialog: the window may close while it is open. One blank between player
    // and game: a history number comes with a leading blank (" 5").
    modChess &mod = m_mod;
    const QString game = txtPlayer->text() + u' ' + opponentOrGame().trimmed();
    mod.gPGNFile = zSaveFile();
    if (mod.gPGNFile.isEmpty())
        return;
    mod.gMovesTarget = MovesTarget::saveTo(mod.gPGNFile);
    mod.zGetMoves(relation::kStoredGame, game);
}

void frmHistory::mnuMailStored_Click()
{
    m_mod.zSendCommand(u"Mailstored "_s + txtPlayer->text() + u' ' + opponentOrGame());
}

void frmHistory::mnuAdd_Click(int index)
{
    m_mod.zSendCommand(u"jsave "_s + QChar(u'A' + index) + u' ' + txtPlayer->text() + u' '
                       + selGame);
}

void frmHistory::mnuRemove_Click()
{
    // Taken before the question: the answer counts even when the window is gone by then.
    modChess &mod = m_mod;
    const QString game = selGame;
    if (mod.platform().dialogs.question(
            u"Are you sure you want to permenantly remove game "_s + game + u'?', QString())
        == platform::Dialogs::Answer::Yes)
        mod.zSendCommand(u"jkill "_s + game);
}

QString frmHistory::zSaveFile()
{
    return m_mod.platform().dialogs.saveFileName(QString(), m_mod.gPGNPath, u"PGN Files (*.pgn)"_s);
}

void frmHistory::takePlayer()
{
    txtPlayer->setFocus();
    if (!m_mod.gPendingTopic.isEmpty()) {
        txtPlayer->setText(m_mod.gPendingTopic);
        m_mod.gPendingTopic.clear();
        ask(0);
    } else {
        txtPlayer->setText(m_mod.storedHandle());
        txtPlayer->selectAll();
    }
}
