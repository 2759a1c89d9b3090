#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "tests/session/clientfixture.h"
#include "tests/support/realdata.h"
#include "tools/frmhistory.h"

using namespace Qt::StringLiterals;

// The game lists window against the fake server: listings fill the table, the row menu sends
// its commands, a typed "hi" opens the window.
class TestGameLists : public QObject
{
    Q_OBJECT
private slots:
    void init() { QDir::setCurrent(m_dir.path()); }
    void realHistoryFillsTenRows();
    void emptyListingShowsMessage();
    void rowCommands_data();
    void rowCommands();
    void noSelectionDoesNothing();
    void removeAsksFirst();
    void typedHistoryOpensAndRequests();

private:
    QTemporaryDir m_dir;
};

namespace {

const char kHistory[] =
    "\n\rHistory for Alpha:\n\r"
    "                  Opponent      Type         ECO End Date\n\r"
    " 5: + 1500 W 1600 Opponent      [ br  5   0] B01 Res Mon Jan  1, 12:00 EST 2024\n\r"
    "12: - 1490 B 1712 Zulu          [ sr 15  10] C20 Mat Tue Feb 13, 21:07 PST 2024\n\r"
    "fics% ";

const char kStored[] =
    "\n\rStored games for Alpha:\n\r"
    "    C Opponent       On Type          Str  M    ECO Date\n\r"
    " 1: W Kilo            Y [ su 15   0] 39-39 B5   D00 Fri Oct  2, 09:49 EDT 2020\n\r"
    "fics% ";

// Opens the window for Alpha, asks for a list of the kind and lets the server answer; nullptr
// when the listing never ended.
frmHistory *listed(ClientFixture &c, fakes::Socket &socket, int kind, const QByteArray &reply)
{
    c.mod.gPrompt = u"fics% "_s;
    frmHistory *w = c.mod.showTool<frmHistory>();
    if (!QTest::qWaitFor([w] { return !w->tmrHist->isActive(); }))
        return nullptr;
    w->txtPlayer->setText(u"Alpha"_s);
    (kind == 2 ? w->cmdStored : kind == 1 ? w->cmdJournal : w->cmdHistory)->click();
    socket.serverSends(reply);
    if (!QTest::qWaitFor([&c] { return !c.mod.gAwaitGameList; }))
        return nullptr;
    socket.sent.clear();
    return w;
}

} // namespace

void TestGameLists::realHistoryFillsTenRows()
{
    const QStringList lines = realdata::ficsLines(u"history-journal-stored.txt"_s);
    if (lines.isEmpty())
        QSKIP("needs ../shared/realdata/fics-samples/history-journal-stored.txt");
    QList<QByteArray> all;
    for (const QString &line : lines)
        all << line.toLatin1();
    QByteArray reply = "\n\r";
    bool in = false;
    for (const QByteArray &line : all) {
        if (line.startsWith("History for TibetianTick:"))
            in = true;
        else if (in && (line.startsWith("##") || line.isEmpty()))
            break;
        if (in)
            reply += line + "\n\r";
    }
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmHistory *w = listed(c, socket, 0, reply + "fics% ");
    QVERIFY(w);
    QCOMPARE(w->lvwHistory->topLevelItemCount(), 10); // twelve entries, ten rows
    QCOMPARE(w->windowTitle(), u"History for TibetianTick"_s);
    QCOMPARE(w->txtPlayer->text(), u"TibetianTick"_s);
    const QTreeWidgetItem *first = w->lvwHistory->topLevelItem(0);
    const QStringList cells{u"65"_s,        u"+"_s,
                            u"1677"_s,      u"B"_s,
                            u"1595"_s,      u"SacredVision "_s,
                            u"sr 30  30"_s, u"B07"_s,
                            u"Res"_s,       u"Sat Aug 16, 19:15 03"_s};
    for (int col = 0; col < cells.size(); ++col)
        QCOMPARE(first->text(col), cells.at(col));
    QCOMPARE(w->lvwHistory->headerItem()->text(5), u"Opponent"_s);
    QCOMPARE(w->lvwHistory->header()->sectionSize(5), 1590 / 15);

    // The stored layout of a stored listing.
    w->txtPlayer->setText(u"Alpha"_s);
    w->cmdStored->click();
    socket.serverSends(kStored);
    QTRY_VERIFY(!c.mod.gAwaitGameList);
    QCOMPARE(w->lvwHistory->topLevelItemCount(), 1);
    QCOMPARE(w->lvwHistory->headerItem()->text(2), u"Opponent"_s);
    QCOMPARE(w->lvwHistory->topLevelItem(0)->text(2), u"Kilo          "_s.left(13));
    QVERIFY(!w->mnuAddJourn->isVisible() && !w->mnuRemove->isVisible());
}

void TestGameLists::emptyListingShowsMessage()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmHistory *w = listed(c, socket, 1, "\n\rAlpha has no history games.\n\rfics% ");
    QVERIFY(w);
    QCOMPARE(w->lvwHistory->topLevelItemCount(), 0);
    QCOMPARE(c.fx.dialogs.messages.value(0), u"Alpha has no games in the journal."_s);
    QCOMPARE(w->lvwHistory->headerItem()->text(1), u"White"_s);
}

void TestGameLists::rowCommands_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("sent");
    QTest::newRow("examine trims the number") << 0 << 0 << u"Examine"_s << u"ex Alpha 5"_s;
    QTest::newRow("move list keeps the blank") << 0 << 0 << u"Move List"_s << u"smoves Alpha  5"_s;
    QTest::newRow("mail") << 0 << 1 << u"Mail Stored"_s << u"Mailstored Alpha 12"_s;
    QTest::newRow("journal slot C") << 0 << 0 << u"C"_s << u"jsave C Alpha  5"_s;
    QTest::newRow("stored examine by opponent") << 2 << 0 << u"Examine"_s << u"ex Alpha Kilo"_s;
    QTest::newRow("stored review by opponent") << 2 << 0 << u"Review"_s << u"smoves Alpha Kilo"_s;
    QTest::newRow("stored mail") << 2 << 0 << u"Mail Stored"_s << u"Mailstored Alpha Kilo"_s;
}

void TestGameLists::rowCommands()
{
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QString, item);
    QFETCH(QString, sent);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmHistory *w = listed(c, socket, kind, kind == 2 ? kStored : kHistory);
    QVERIFY(w);
    QVERIFY(w->lvwHistory->topLevelItem(row));
    w->lvwHistory->topLevelItem(row)->setSelected(true);
    QVERIFY(w->takeSelection());
    QAction *action = nullptr;
    for (QAction *a : w->mnuGame->findChildren<QAction *>())
        if (a->text() == item)
            action = a;
    QVERIFY(action);
    action->trigger();
    QCOMPARE(socket.sent, QStringList{sent});
}

void TestGameLists::noSelectionDoesNothing()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmHistory *w = listed(c, socket, 0, kHistory);
    QVERIFY(w);
    QVERIFY(!w->takeSelection());
    emit w->lvwHistory->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(!w->mnuGame->isVisible());
    QVERIFY(socket.sent.isEmpty());
}

void TestGameLists::removeAsksFirst()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmHistory *w = listed(c, socket, 0, kHistory);
    QVERIFY(w);
    w->lvwHistory->topLevelItem(1)->setSelected(true);
    QVERIFY(w->takeSelection());
    c.fx.dialogs.questionAnswers = {platform::Dialogs::Answer::No, platform::Dialogs::Answer::Yes};
    w->mnuRemove_Click();
    QVERIFY(socket.sent.isEmpty());
    w->mnuRemove_Click();
    QCOMPARE(socket.sent, QStringList{u"jkill 12"_s});
    QCOMPARE(c.fx.dialogs.prompts.value(0),
             u"Are you sure you want to permenantly remove game 12?"_s);

    // Save PGN: the fetched game goes to the chosen file; cancelled sends nothing.
    socket.sent.clear();
    c.fx.dialogs.fileAnswers = {QString()};
    w->mnuSavePGN_Click();
    QVERIFY(socket.sent.isEmpty());
    const QString pgn = m_dir.filePath(u"g.pgn"_s);
    c.fx.dialogs.fileAnswers = {pgn};
    w->mnuSavePGN_Click();
    QCOMPARE(socket.sent, QStringList{u"smoves Alpha 12"_s});
    QCOMPARE(c.mod.gMovesTarget, -1);
}

void TestGameLists::typedHistoryOpensAndRequests()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.zUserCommand(u"hi bob"_s);
    frmHistory *w = c.mod.firstWindow<frmHistory>();
    QVERIFY(w);
    QTRY_COMPARE(socket.sent, QStringList{u"History bob"_s});
    QCOMPARE(w->windowTitle(), u"History for bob"_s);
    QVERIFY(c.mod.gPendingTopic.isEmpty());
}

QTEST_MAIN(TestGameLists)
#include "tst_gamelists.moc"
