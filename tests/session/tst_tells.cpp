/*
 * Table-driven checks of the pure helpers that recognise tells, says, shouts, channel lines and
 * game requests in server text, name their sender, match a sender to an open chat window and pick
 * the text a chat window shows. Each check pairs a _data slot that builds rows with a slot that
 * fetches one row, calls one helper and compares its result. A row either quotes a real server
 * line, found in a data file by the line's start, or gives the line literally, and rowLine turns
 * both kinds into the exact line the helpers receive.
 */
#include <QTest>

#include "session/logic/tells.h"
#include "tests/support/realdata.h"

using namespace Qt::StringLiterals;

// Rows name either a real server line (file and the start of the line) or, with no file, the
// line itself. Real lines get the "\r\n" every line of a batch carries.
static QString rowLine(const QString &file, const QString &text)
{
    // An empty file name means the row's text is the whole line, passed through unchanged, with or
    // without a line break of its own.
    if (file.isEmpty())
        return text;
    const QString line = realdata::ficsLine(file, text);
    // A text that finds no line in the file gives an empty string rather than a bare "\r\n", so
    // the row's check can tell that the quoted line was not found.
    return line.isEmpty() ? QString() : line + u"\r\n"_s;
}

// Each pair of slots follows QTest's data-driven form: the _data slot declares columns and rows,
// and the slot with the same name runs once for each row.
class TestTells : public QObject
{
    Q_OBJECT
private slots:
    void tellLine_data();
    void tellLine();
    void getTell_data();
    void getTell();
    void startsWith_data();
    void startsWith();
    void findChat_data();
    void findChat();
    void chatText_data();
    void chatText();
};

void TestTells::tellLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prompt");
    // The class the helper returns, as the rows pair it: 0 an ordinary line, 1 a tell, 2 an abort
    // or takeback request, 3 a say, 4 a draw offer, 5 a shout, and 1000 plus the channel number
    // for a channel line.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("channelSender"); // what the line leaves in gChannelSender

    const QString tells = u"tells-chat.txt"_s;
    const QString offers = u"challenges-offers.txt"_s;
    // Sentinel put into the sender before each call; a row expecting it checks that the helper
    // left the sender alone, which every row but the channel rows expects.
    const QString none = u"(unchanged)"_s;
    QTest::newRow("tell") << tells << u"Handle tells you:"_s << QString() << 1 << none;
    QTest::newRow("tell from a titled handle")
        << tells << u"Handle(C) tells"_s << QString() << 1 << none;
    QTest::newRow("tell from a guest")
        << tells << u"GuestQRDR(U) tells"_s << QString() << 1 << none;
    QTest::newRow("say at a board") << tells << u"Handle[7] says:"_s << QString() << 3 << none;
    QTest::newRow("say from a guest")
        << tells << u"GuestYYPT(U)[386] says"_s << QString() << 3 << none;
    QTest::newRow("shout") << tells << u"Handle shouts:"_s << QString() << 5 << none;
    QTest::newRow("shout of an admin") << tells << u"Foxbat(*) shouts:"_s << QString() << 5 << none;
    // Prefixed shouts, shout emotes, kibitzes and whispers all give 0, because only the plain
    // keywords listed in these rows are recognised.
    QTest::newRow("c-shout is an ordinary line")
        << tells << u"Handle c-shouts:"_s << QString() << 0 << none;
    QTest::newRow("titled c-shout is an ordinary line")
        << tells << u"LectureNova(TD) c-shouts:"_s << QString() << 0 << none;
    QTest::newRow("s-shout is an ordinary line")
        << tells << u"Handle s-shouts:"_s << QString() << 0 << none;
    QTest::newRow("shout emote is an ordinary line")
        << tells << u"--> Handle Hey"_s << QString() << 0 << none;
    QTest::newRow("kibitz is an ordinary line")
        << tells << u"Handle(1902)[7] kibitzes:"_s << QString() << 0 << none;
    QTest::newRow("whisper is an ordinary line")
        << tells << u"LurKing(C)(2442)[327] whispers:"_s << QString() << 0 << none;
    // A channel row expects 1000 plus the number in the parentheses just before the colon, so
    // "Gorgonian(50):" gives 1050; the sender is everything before those parentheses, account-type
    // marks included.
    QTest::newRow("channel 50") << tells << u"Gorgonian(50):"_s << QString() << 1050
                                << u"Gorgonian"_s;
    QTest::newRow("channel 1 with an account type")
        << tells << u"Burunti(CA)(1):"_s << QString() << 1001 << u"Burunti(CA)"_s;
    QTest::newRow("channel 49 after four account types")
        << tells << u"frengo(*)(SR)(CA)(TM)(49):"_s << QString() << 1049
        << u"frengo(*)(SR)(CA)(TM)"_s;
    // A mark that is not a number, such as T50 or two letters, still makes a channel line, with
    // channel 0 and so kind 1000; four characters or empty parentheses make the line ordinary.
    QTest::newRow("channel T50 holds no number: channel 0")
        << tells << u"Gorgonian(T50):"_s << QString() << 1000 << u"Gorgonian"_s;
    QTest::newRow("channel line with parentheses in its text")
        << tells << u"whitedisc(1):"_s << QString() << 1001 << u"whitedisc"_s;
    QTest::newRow("told echo is an ordinary line")
        << tells << u"(told puzzlebot"_s << QString() << 0 << none;
    QTest::newRow("abort request")
        << offers << u"GuestSPLL would like to abort"_s << QString() << 2 << none;
    QTest::newRow("takeback request")
        << offers << u"GuestTYLF would like to take back"_s << QString() << 2 << none;
    QTest::newRow("challenge is an ordinary line")
        << offers << u"Challenge: ggbtami"_s << QString() << 0 << none;
    QTest::newRow("arrival is an ordinary line")
        << u"arrivals-notify.txt"_s << u"Notification: mrbishop has arrived."_s << QString() << 0
        << none;
    QTest::newRow("finger note quoting a tell is an ordinary line")
        << u"finger-notes.txt"_s << u" 6: mrbishop tells you:"_s << QString() << 0 << none;

    QTest::newRow("draw offer") << QString() << u"Bob offers you a draw.\r\n"_s << QString() << 4
                                << none;
    // Leading copies of the known prompt are skipped before the line is classified, so one or two
    // "fics% " in front of a tell still give 1.
    QTest::newRow("tell after the prompt")
        << QString() << u"fics% Bob tells you: hi\r\n"_s << u"fics% "_s << 1 << none;
    QTest::newRow("tell after two prompts")
        << QString() << u"fics% fics% Bob tells you: hi\r\n"_s << u"fics% "_s << 1 << none;
    // The prompt is skipped only at the start of the line: one quoted inside a shout or a kibitz
    // does not turn the line into a tell.
    QTest::newRow("shout quoting the prompt stays a shout")
        << QString() << u"Eve shouts: fics% Alice tells you: x\r\n"_s << u"fics% "_s << 5 << none;
    QTest::newRow("kibitz quoting the prompt and a tell is no tell")
        << QString() << u"Eve(1500)[3] kibitzes: fics% Alice tells you: x\r\n"_s << u"fics% "_s << 0
        << none;
    // The keyword must be the word right after the first blank, so an extra word between the
    // handle and "tells" makes the line ordinary.
    QTest::newRow("keyword not right after the first blank")
        << QString() << u"Bob quietly tells you: hi\r\n"_s << QString() << 0 << none;
    QTest::newRow("four characters in the parentheses")
        << QString() << u"Bob(abcd): hi\r\n"_s << QString() << 0 << none;
    QTest::newRow("two letters in the parentheses: channel 0")
        << QString() << u"Bob(ab): hi\r\n"_s << QString() << 1000 << u"Bob"_s;
    QTest::newRow("channel mark after the first word")
        << QString() << u"Bob said (50): hi\r\n"_s << QString() << 0 << none;
    // With no blank in the line, even a channel-shaped line is ordinary.
    QTest::newRow("no blank at all") << QString() << u"Bob(50):hi"_s << QString() << 0 << none;
    QTest::newRow("empty parentheses") << QString() << u"Bob(): hi\r\n"_s << QString() << 0 << none;
    // An empty line gives 0 and leaves the sender unchanged.
    QTest::newRow("empty line") << QString() << QString() << u"fics% "_s << 0 << none;
}

void TestTells::tellLine()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, prompt);
    QFETCH(int, kind);
    QFETCH(QString, channelSender);
    const QString line = rowLine(file, text);
    // For file rows an empty line means the quoted text was not found in the data file, which is
    // checked before the line is classified.
    if (!file.isEmpty())
        QUORV_VERIFY_REAL(!line.isEmpty());
    // Preloaded with the sentinel, so that rows expecting "(unchanged)" show that the helper wrote
    // nothing.
    QString sender = u"(unchanged)"_s;
    QCOMPARE(zTellLine(line, prompt, sender), kind);
    QCOMPARE(sender, channelSender);
}

void TestTells::getTell_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("lineAfter"); // the line as zGetTell leaves it; empty: unchanged

    const QString tells = u"tells-chat.txt"_s;
    QTest::newRow("plain handle") << tells << u"Handle tells you:"_s << u"Handle"_s << QString();
    // The partner is the first word with its parenthesised mark cut off, so a title or the guest
    // mark never becomes part of the name.
    QTest::newRow("title left out") << tells << u"Handle(C) tells"_s << u"Handle"_s << QString();
    QTest::newRow("guest mark left out")
        << tells << u"GuestQRDR(U) tells"_s << u"GuestQRDR"_s << QString();
    QTest::newRow("handle after the prompt")
        << QString() << u"fics% Bob tells you: hi\r\n"_s << u"Bob"_s << QString();
    // Blanks and a bell before the handle are removed from the line itself, so this is the one row
    // that expects a changed line; the other rows expect the line back as it was.
    QTest::newRow("leading blanks and a bell stripped from the line")
        << QString() << u" \a Bob tells you: hi\r\n"_s << u"Bob"_s << u"Bob tells you: hi\r\n"_s;
    // With no blank there is no handle to take, so the previous partner passed in is returned.
    QTest::newRow("no blank keeps the previous partner")
        << QString() << u"Bob:hi"_s << u"Previous"_s << QString();
}

void TestTells::getTell()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, partner);
    QFETCH(QString, lineAfter);
    QString line = rowLine(file, text);
    QUORV_VERIFY_REAL(!line.isEmpty());
    const QString before = line;
    // The prompt is passed so that a leading one is skipped, as in the tellLine rows.
    QCOMPARE(zGetTell(line, u"fics% ", u"Previous"_s), partner);
    QCOMPARE(line, lineAfter.isEmpty() ? before : lineAfter);
}

void TestTells::startsWith_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("result");
    // The first argument must begin the second once both are trimmed, case ignored: "BO" begins
    // "bobby", but "bobby" is longer than "bob" and does not begin it.
    QTest::newRow("first letters in another case") << u"BO"_s << u"bobby"_s << true;
    QTest::newRow("whole handle") << u"Bob"_s << u"bob"_s << true;
    QTest::newRow("blanks around either") << u" bob "_s << u"  Bob"_s << true;
    // An empty first argument begins every handle.
    QTest::newRow("empty matches anybody") << QString() << u"Alice"_s << true;
    QTest::newRow("longer than the handle") << u"bobby"_s << u"bob"_s << false;
    QTest::newRow("other letters") << u"bx"_s << u"bob"_s << false;
}

void TestTells::startsWith()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, result);
    QCOMPARE(zStartsWith(a, b), result);
}

void TestTells::findChat_data()
{
    // Open chat windows in load order; a trailing "*" marks a confirmed partner.
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("byChannel");
    // As these rows show it: an unconfirmed window takes any handle its name begins, case ignored;
    // a confirmed window takes only the exact handle, case ignored; an exact match beats an
    // earlier prefix; and a blank or empty name takes nobody.
    QTest::newRow("typed prefix in another case takes the tell")
        << QStringList{u"bo"_s} << u"Bob"_s << 0 << false;
    QTest::newRow("window without partner takes nobody")
        << QStringList{QString()} << u"Bob"_s << -1 << false;
    QTest::newRow("window without partner is passed over for a later one")
        << QStringList{u"  "_s, u"bo"_s} << u"Bob"_s << 1 << false;
    QTest::newRow("unconfirmed bob takes bobby")
        << QStringList{u"bob"_s} << u"bobby"_s << 0 << false;
    QTest::newRow("confirmed bob never takes bobby")
        << QStringList{u"bob*"_s} << u"bobby"_s << -1 << false;
    QTest::newRow("confirmed partner in another case")
        << QStringList{u"bob*"_s} << u"Bob"_s << 0 << false;
    QTest::newRow("exact partner wins over an earlier prefix")
        << QStringList{u"bo"_s, u"Bob*"_s} << u"Bob"_s << 1 << false;
    QTest::newRow("first of two windows for one partner")
        << QStringList{u"Bob*"_s, u"Bob*"_s} << u"Bob"_s << 0 << false;
    // For a digit-only partner the match is reported byChannel and must be exact, so window "5"
    // never takes channel 50.
    QTest::newRow("channel by exact number")
        << QStringList{u"5"_s, u"50"_s} << u"50"_s << 1 << true;
    QTest::newRow("channel never by prefix") << QStringList{u"5"_s} << u"50"_s << -1 << true;
    QTest::newRow("window without partner takes no channel")
        << QStringList{QString()} << u"50"_s << -1 << true;
    // Window "bo" does not take the one-character partner "b", while window "b" does, and this
    // exact match is expected to be reported byChannel.
    QTest::newRow("one-character partner only exactly")
        << QStringList{u"bo"_s, u"b"_s} << u"b"_s << 1 << true;
    QTest::newRow("no window") << QStringList{} << u"Bob"_s << -1 << false;
}

void TestTells::findChat()
{
    QFETCH(QStringList, windows);
    QFETCH(QString, partner);
    QFETCH(int, index);
    QFETCH(bool, byChannel);
    QList<ChatPartner> chats;
    for (const QString &w : windows) {
        // A trailing "*" is cut from the name and becomes the confirmed flag of ChatPartner.
        const bool known = w.endsWith(u'*');
        chats.append(ChatPartner{known ? w.chopped(1) : w, known});
    }
    const ChatMatch match = zFindChat(chats, partner);
    QCOMPARE(match.index, index);
    // byChannel is compared only when a window was found; for -1 these tests leave it unchecked.
    if (index >= 0)
        QCOMPARE(match.byChannel, byChannel);
}

void TestTells::chatText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    // For a tell the chat shows what follows the keyword, line break kept; a channel line is shown
    // whole; a tell with nothing after the keyword gives an empty string.
    QTest::newRow("tell: the message with its line break")
        << u"Bob tells you: hi there\r\n"_s << u"hi there\r\n"_s;
    QTest::newRow("channel line whole") << u"Bob(50): hi\r\n"_s << u"Bob(50): hi\r\n"_s;
    QTest::newRow("tell with nothing after the keyword") << u"Bob tells you:"_s << QString();
}

void TestTells::chatText()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    QCOMPARE(zChatText(line).toString(), text);
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object, which these pure
// functions do not need.
QTEST_APPLESS_MAIN(TestTells)
#include "tst_tells.moc"
