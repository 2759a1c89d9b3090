/*
 * Tests ClientKeys, which reads the "Client" section of settings into shared state and the main
 * window's values, and saves them back, using a fake settings store and a fake data protection.
 * The window's values are bound by pointers and by getter and setter pairs for the ticks. Table
 * holds all of these and builds a new ClientKeys over them on each call, so a read and a later
 * save work on the same fields. Most checks read a store, save into an empty one and compare what
 * the key holds.
 */
#include <QTest>

#include "session/logic/clientkeys.h"
#include "tests/support/fakes.h"

using namespace Qt::StringLiterals;

namespace {

// Section name every key in these tests is stored and read under.
const QString kClient = u"Client"_s;

// The main window's part of the section as plain values, with the ticks as the menus start.
struct Holder
{
    // Where the window stands now; a save stores this, while a read writes into the saved fields
    // below and never here, as everyValueReadsBackAsSaved checks.
    QRect place{30, 45, 9810, 7860};
    int savedLeft = -1;
    int savedTop = -1;
    int savedWidth = -1;
    int savedHeight = -1;
    int lastServer = 0;
    QString handle;
    QString password;
    bool seekGraph = false;
    bool autoConnect = false;
    bool autoLogon = false;
    // The only tick that starts on; the rows "a tick keeps its state" and "unreadable tick keeps
    // the tick" depend on it being true.
    bool useTimeSeal = true;
    bool xpStyle = false;
};

// Both lambdas capture the bool by reference, so the Tick and any ClientKeys holding it must not
// outlive the Holder that owns the bool.
ClientKeys::Tick tickOf(bool &on)
{
    return {[&on] { return on; },
            [&on](bool v) {
                on = v;
            }};
}

struct Table
{
    SharedState state;
    Holder window;
    fakes::DataProtection protection;
    fakes::SettingsStore store;

    // Each call makes a new ClientKeys over the same fields; place captures this, so a save reads
    // the rectangle as it is at that moment.
    ClientKeys keys()
    {
        ClientKeys::Window w;
        w.place = [this] {
            return window.place;
        };
        w.savedLeft = &window.savedLeft;
        w.savedTop = &window.savedTop;
        w.savedWidth = &window.savedWidth;
        w.savedHeight = &window.savedHeight;
        w.lastServer = &window.lastServer;
        w.handle = &window.handle;
        w.password = &window.password;
        w.seekGraph = tickOf(window.seekGraph);
        w.autoConnect = tickOf(window.autoConnect);
        w.autoLogon = tickOf(window.autoLogon);
        w.useTimeSeal = tickOf(window.useTimeSeal);
        w.xpStyle = tickOf(window.xpStyle);
        return ClientKeys(state, w, protection);
    }
    void read() { keys().read(store); }
    // What a key holds after reading, as the next save stores it.
    QString heldAfterRead(const QString &key)
    {
        // Read the table's store, then save into a new empty store, so only what the read left
        // behind is written; "<not saved>" comes back for a key the save skips.
        read();
        fakes::SettingsStore out;
        keys().save(out);
        return out.get(kClient, key, u"<not saved>"_s);
    }
};

} // namespace

class TestClientKeys : public QObject
{
    Q_OBJECT
private slots:
    void absentKeys_data();
    void absentKeys();
    void storedText_data();
    void storedText();
    void crossedKeysStayCrossed();
    void everyValueReadsBackAsSaved();
    void password_data();
    void password();
    void dump();
};

// The store is empty here, so each row gives the value a key takes when it is not stored at all.
void TestClientKeys::absentKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("held");
    // Some keys have fixed first-run values that differ from the start-up state.
    QTest::newRow("console text is orange") << u"Color_Main"_s << u"33023"_s;
    QTest::newRow("console background is black") << u"Color_Background"_s << u"0"_s;
    QTest::newRow("command line background is white") << u"Color_Bar_Backgnd"_s << u"16777215"_s;
    QTest::newRow("echo colour") << u"Color_Copy"_s << u"14862761"_s;
    // Drag_Mode and Seek_Color are crossed: each holds the other's value, as
    // crossedKeysStayCrossed shows.
    QTest::newRow("seek-graph colour under Drag_Mode") << u"Drag_Mode"_s << u"-1"_s;
    QTest::newRow("warning time") << u"Warn_Time"_s << u"10"_s;
    // The others keep the value in use.
    QTest::newRow("light squares keep theirs") << u"Color_White"_s << u"13495025"_s;
    QTest::newRow("drag and drop under Seek_Color") << u"Seek_Color"_s << u"1"_s;
    QTest::newRow("server address") << u"IP"_s << u"167.114.65.195"_s;
    QTest::newRow("font") << u"Main_Font"_s << u"Fixedsys"_s;
    QTest::newRow("a tick keeps its state") << u"Use_Timeseal"_s << u"True"_s;
    // 9810 is the width of Holder's starting place, not a fixed default.
    QTest::newRow("width is the window's") << u"Width"_s << u"9810"_s;
    // Texts a user gave are not kept over an absent key.
    QTest::newRow("handle is emptied") << u"Handle"_s << QString();
    QTest::newRow("quick command is emptied") << u"Tell_4"_s << QString();
}

// Handle and quick command 4 are filled first, so an empty result shows the read cleared them
// instead of leaving them as they were.
void TestClientKeys::absentKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, held);
    Table t;
    t.window.handle = u"smith"_s;
    t.state.gQuickCommands[4] = u"finger"_s;
    QCOMPARE(t.heldAfterRead(key), held);
}

// Each row stores one text under a key and gives what the key holds after reading and saving
// again.
void TestClientKeys::storedText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("held");
    // Numbers keep their leading digits: "5001abc" gives 5001, and "soon", with no digits, gives
    // 0.
    QTest::newRow("number with text after it") << u"Port"_s << u"5001abc"_s << u"5001"_s;
    QTest::newRow("no number reads as 0") << u"Warn_Time"_s << u"soon"_s << u"0"_s;
    QTest::newRow("negative number") << u"Confirm_Resign"_s << u"-1"_s << u"-1"_s;
    QTest::newRow("tick in any case") << u"Seek_Graph"_s << u"tRUE"_s << u"True"_s;
    QTest::newRow("tick as a number") << u"Auto_Logon"_s << u"1"_s << u"True"_s;
    QTest::newRow("tick as 0") << u"Use_Timeseal"_s << u"0"_s << u"False"_s;
    // Use_Timeseal starts true, so "yes", which is no tick, leaves it true.
    QTest::newRow("unreadable tick keeps the tick") << u"Use_Timeseal"_s << u"yes"_s << u"True"_s;
    QTest::newRow("text with commas and quotes is one value")
        << u"Tell_3"_s << u"Say hi, all; #1 = \"x\\y\" "_s << u"Say hi, all; #1 = \"x\\y\" "_s;
    // Whatever is stored, the read sets the mark to "Yes".
    QTest::newRow("stored registry mark") << u"Registry_OK"_s << u"No"_s << u"Yes"_s;
}

void TestClientKeys::storedText()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, held);
    Table t;
    t.store.save(kClient, key, stored);
    QCOMPARE(t.heldAfterRead(key), held);
}

// Drag_Mode's 2 lands in gSeekColor and Seek_Color's 0 in gDragMode.
void TestClientKeys::crossedKeysStayCrossed()
{
    Table t;
    t.store.save(kClient, u"Drag_Mode"_s, u"2"_s);
    t.store.save(kClient, u"Seek_Color"_s, u"0"_s);
    t.read();
    QCOMPARE(t.state.gSeekColor, 2);
    QCOMPARE(t.state.gDragMode, 0);
}

// Every value other than the defaults, saved and read into a fresh table, comes back; the place
// is stored from where the window is and read into the saved place.
void TestClientKeys::everyValueReadsBackAsSaved()
{
    // Values run 101 to 126, one per field, so a key read into the wrong field gives a mismatch.
    Table a;
    SharedState &s = a.state;
    s.gQuickCommands = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s,
                        u"f"_s, u"g"_s, u"h"_s, u"i"_s, u"j, k"_s};
    int n = 100;
    for (int *v : {&s.gColorMain,  &s.gColorBackground, &s.gColorBarBackgnd, &s.gColorTell,
                   &s.gColorCopy,  &s.gColorType,       &s.gColorShout,      &s.gColorWhite,
                   &s.gColorBlack, &s.gColorMove,       &s.gColorPreMove,    &s.gSoundOn,
                   &s.gSoundMove,  &s.gSoundArrive,     &s.gSoundStart,      &s.gSoundTell,
                   &s.gPort,       &s.gPreMoveOK,       &s.gAutoQueen,       &s.gConfirmResign,
                   &s.gChessSet,   &s.gMouseSlip,       &s.gSeekColor,       &s.gDragMode,
                   &s.gSeekOff,    &s.gWarnTime})
        *v = ++n;
    s.gMainFont = u"Courier New"_s;
    s.gIP = u"127.0.0.1"_s;
    s.gPGNPath = u"/games/pgn"_s;
    s.gGamePath = u"/games/stored"_s;
    // Fields in Holder's order: place, the four saved values, lastServer, handle, password and
    // five ticks; useTimeSeal is false, the opposite of its start, so the read must change it.
    a.window = {QRect(1500, 900, 12105, 9645),
                -1,
                -1,
                -1,
                -1,
                3,
                u"smith"_s,
                u"s3cret"_s,
                true,
                true,
                true,
                false,
                true};
    a.keys().save(a.store);

    Table b;
    // b takes only a's store; its window starts at Holder's defaults, so every match must come
    // from the store.
    b.store = a.store;
    b.read();
    const SharedState &r = b.state;
    QCOMPARE(r.gRegistryOK, u"Yes"_s);
    QVERIFY(r.gQuickCommands == s.gQuickCommands);
    QCOMPARE((QList<int>{r.gColorMain,  r.gColorBackground, r.gColorBarBackgnd, r.gColorTell,
                         r.gColorCopy,  r.gColorType,       r.gColorShout,      r.gColorWhite,
                         r.gColorBlack, r.gColorMove,       r.gColorPreMove,    r.gSoundOn,
                         r.gSoundMove,  r.gSoundArrive,     r.gSoundStart,      r.gSoundTell,
                         r.gPort,       r.gPreMoveOK,       r.gAutoQueen,       r.gConfirmResign,
                         r.gChessSet,   r.gMouseSlip,       r.gSeekColor,       r.gDragMode,
                         r.gSeekOff,    r.gWarnTime}),
             (QList<int>{s.gColorMain,  s.gColorBackground, s.gColorBarBackgnd, s.gColorTell,
                         s.gColorCopy,  s.gColorType,       s.gColorShout,      s.gColorWhite,
                         s.gColorBlack, s.gColorMove,       s.gColorPreMove,    s.gSoundOn,
                         s.gSoundMove,  s.gSoundArrive,     s.gSoundStart,      s.gSoundTell,
                         s.gPort,       s.gPreMoveOK,       s.gAutoQueen,       s.gConfirmResign,
                         s.gChessSet,   s.gMouseSlip,       s.gSeekColor,       s.gDragMode,
                         s.gSeekOff,    s.gWarnTime}));
    QCOMPARE((QStringList{r.gMainFont, r.gIP, r.gPGNPath, r.gGamePath}),
             (QStringList{s.gMainFont, s.gIP, s.gPGNPath, s.gGamePath}));
    const Holder &w = b.window;
    // The rectangle saved from a's place comes back in b's saved fields.
    QCOMPARE(QRect(w.savedLeft, w.savedTop, w.savedWidth, w.savedHeight), a.window.place);
    QCOMPARE(w.lastServer, 3);
    QCOMPARE(w.handle, u"smith"_s);
    QCOMPARE(w.password, u"s3cret"_s);
    QCOMPARE((QList<bool>{w.seekGraph, w.autoConnect, w.autoLogon, w.useTimeSeal, w.xpStyle}),
             (QList<bool>{true, true, true, false, true}));
}

void TestClientKeys::password_data()
{
    QTest::addColumn<QString>("storedBefore");
    QTest::addColumn<bool>("protectionFails");
    QTest::addColumn<bool>("opensNothing"); // sealing works, opening does not (another key)
    QTest::addColumn<QString>("read"); // the password reading gives
    QTest::addColumn<bool>("unopened"); // reading says the stored password cannot be used
    QTest::addColumn<QString>("inUse"); // the password when saving
    QTest::addColumn<QString>("storedAfter");
    // Rows: what the store holds first, how the fake protection behaves, what reading gives and
    // reports, the password in use at save, and what the store holds after.
    QTest::newRow("protected value opens") << u"enc1:terces"_s << false << false << u"secret"_s
                                           << false << u"s3cret"_s << u"enc1:terc3s"_s;
    QTest::newRow("plain value from an earlier version is used, then protected")
        << u"plainpw"_s << false << false << u"plainpw"_s << false << u"plainpw"_s
        << u"enc1:wpnialp"_s;
    QTest::newRow("protected value that cannot be opened gives none and stays stored")
        << u"enc1:@@damaged"_s << true << false << QString() << true << QString()
        << u"enc1:@@damaged"_s;
    QTest::newRow("value sealed with another key stays stored")
        << u"enc1:terces"_s << false << true << QString() << true << QString() << u"enc1:terces"_s;
    QTest::newRow("a new password replaces one that could not be opened")
        << u"enc1:terces"_s << false << true << QString() << true << u"n3w"_s << u"enc1:w3n"_s;
    QTest::newRow("a password that opened and was cleared is removed")
        << u"enc1:terces"_s << false << false << u"secret"_s << false << QString() << QString();
    QTest::newRow("failed protection keeps the protected value")
        << u"enc1:terces"_s << true << false << QString() << true << u"secret"_s
        << u"enc1:terces"_s;
    // Protection fails and the stored text is plain: reading still uses it, but the save leaves
    // the key empty instead of writing the password unprotected.
    QTest::newRow("failed protection never writes the clear text")
        << u"plainpw"_s << true << false << u"plainpw"_s << false << u"plainpw"_s << QString();
    QTest::newRow("no password stores none")
        << QString() << false << false << QString() << false << QString() << QString();
}

void TestClientKeys::password()
{
    QFETCH(QString, storedBefore);
    QFETCH(bool, protectionFails);
    QFETCH(bool, opensNothing);
    QFETCH(QString, read);
    QFETCH(bool, unopened);
    QFETCH(QString, inUse);
    QFETCH(QString, storedAfter);
    Table t;
    t.protection.failing = protectionFails;
    t.protection.opensNothing = opensNothing;
    // An empty storedBefore means no Password key is stored at all.
    if (!storedBefore.isEmpty())
        t.store.save(kClient, u"Password"_s, storedBefore);
    // Kept in a variable so passwordUnopened is asked of the object that did the read.
    ClientKeys keys = t.keys();
    keys.read(t.store);
    QCOMPARE(t.window.password, read);
    QCOMPARE(keys.passwordUnopened(), unopened);
    t.window.password = inUse;
    // The save goes through a new ClientKeys that did no read of its own.
    t.keys().save(t.store);
    // An empty storedAfter is compared with the text get returns, whose fallback for a missing key
    // is "<absent>".
    QCOMPARE(t.store.get(kClient, u"Password"_s, u"<absent>"_s), storedAfter);
}

// The dump lists a section name line, then "key:  value" lines, each ended by CR LF, with the
// password masked.
void TestClientKeys::dump()
{
    Table t;
    t.window.password = u"s3cret"_s;
    t.keys().save(t.store);
    // The Seek section gets only Left, so its other place keys are absent.
    t.store.save(u"Seek"_s, u"Left"_s, u"450"_s);
    const QStringList lines = t.keys().dump(t.store).split(u"\r\n"_s);
    QCOMPARE(lines.mid(0, 3), (QStringList{u"Client"_s, u"Registry_OK:  Yes"_s, u"Left:  30"_s}));
    QVERIFY(lines.contains(u"Password:  ********"_s));
    QVERIFY(!lines.join(u'\n').contains(u"s3cret"_s));
    QVERIFY(!lines.join(u'\n').contains(u"XP_Style"_s));
    // A tool window's absent size is the main window's.
    const qsizetype seek = lines.indexOf(u"Seek"_s);
    QCOMPARE(lines.mid(seek + 1, 4),
             (QStringList{u"Left:  450"_s, u"Top:  0"_s, u"Width:  9810"_s, u"Height:  7860"_s}));
    QCOMPARE(lines.last(), QString()); // every line ends with CR LF

    // Nothing stored: the password line is empty.
    Table fresh;
    // With no password stored, the line ends right after the two spaces.
    QVERIFY(fresh.keys().dump(fresh.store).contains(u"\r\nPassword:  \r\n"_s));
}

// No application object is made, since these tests use no widgets and no event loop.
QTEST_APPLESS_MAIN(TestClientKeys)
#include "tst_clientkeys.moc"
