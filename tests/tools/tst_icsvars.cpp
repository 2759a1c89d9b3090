/*
 * Checks, with Qt Test, how icsvars reads a server's variable listing and turns an edited form
 * back into "Set" command lines. parseVars fills a Values from the whole listing, findVariable
 * reads a single name, and changes and noteChanges build commands from marked boxes. The change
 * tests first parse kListing as the server's state, copy it into a Form, then edit a few boxes and
 * set their marks as an editor would, so only the marks decide what is sent, refused or left out.
 */
#include <QTest>

#include "tools/logic/icsvars.h"

using namespace Qt::StringLiterals;

namespace {

// A "vars" reply as the server lays it out: several variables per line, each line with its
// CR LF, the prompt line last.
const QString kListing = u"Variable settings of Alpha:\r\n"
                         "time=2       private=0     shout=1       pin=0         style=12     \r\n"
                         "inc=12       jprivate=1    cshout=0      notifiedby=1  flip=0       \r\n"
                         "rated=1      kibitz=1      availinfo=0   highlight=0  \r\n"
                         "open=0       automail=0    kiblevel=0    availmin=0    bell=1       \r\n"
                         "pgn=1        tell=0        availmax=0    width=79     \r\n"
                         "bugopen=0    ctell=1       gin=0         height=24    \r\n"
                         "mailmess=0                 seek=1        ptime=0      \r\n"
                         "tourney=0    messreply=0   chanoff=0     showownseek=0 tzone=SERVER \r\n"
                         "provshow=0                 silence=0                  Lang=English \r\n"
                         "autoflag=1   unobserve=3   echo=1                     \r\n"
                         "minmovetime=1              tolerance=1   interface=Quorvalent\r\n"
                         "ropen=1      \r\n"
                         "Prompt: fics%\r\n"_s;

// Looks a switch up by its exact caption in icsvars::switchVars() and returns that switch's flag
// from v.
int sw(const icsvars::Values &v, const char16_t *caption)
{
    for (int j = 0; j < icsvars::kSwitches; ++j) {
        if (QStringView(icsvars::switchVars()[j].caption) == QStringView(caption))
            return v.flags[j];
    }
    // -99 appears nowhere in kListing, so a caption missing from the table makes the comparison
    // fail rather than match a real flag.
    return -99;
}

} // namespace

class TestIcsVars : public QObject
{
    Q_OBJECT
private slots:
    void parsesEveryVariableByItsWholeName()
    {
        icsvars::Values v;
        icsvars::parseVars(kListing, v);
        // The seven numbers are compared in table order; vals[0] is the time value 2 and vals[1]
        // the inc value 12, as missingVariablesKeepTheirValues also shows.
        QCOMPARE(v.vals, (std::array<int, 7>{2, 12, 0, 3, 1, 79, 24}));
        // Names that end a longer name come after it in this listing: each reads its own.
        QCOMPARE(sw(v, u"Open"), 0); // not "ropen=1" nor "bugopen=0"
        QCOMPARE(sw(v, u"ROpen"), 1);
        QCOMPARE(sw(v, u"Shout"), 1); // not "cshout=0"
        QCOMPARE(sw(v, u"CShout"), 0);
        QCOMPARE(sw(v, u"Private"), 0); // not "jprivate=1"
        QCOMPARE(sw(v, u"JPrivate"), 1);
        QCOMPARE(sw(v, u"Tell"), 0); // not "ctell=1"
        QCOMPARE(sw(v, u"CTell"), 1);
        // Here the own name comes first and "showownseek=0", which also ends in "seek", comes
        // later, so the earlier whole-name match must be the one kept.
        QCOMPARE(sw(v, u"Seek"), 1);
        // The prompt is the text after "Prompt: " on the last line, without its CR LF.
        QCOMPARE(v.prompt, u"fics%"_s);
    }

    // Each row gives a text, a name, whether the name is found and the value returned; in these
    // rows a name that is not found reads as -1.
    void findVariable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("value");
        QTest::newRow("blanks after the value")
            << u"time=2       private=0"_s << u"time"_s << true << 2;
        QTest::newRow("only inside a longer name") << u"ropen=1\r\n"_s << u"open"_s << false << -1;
        QTest::newRow("longer name first, own later")
            << u"ropen=1 open=0"_s << u"open"_s << true << 0;
        QTest::newRow("name at a line start") << u"x=1\r\nopen=1"_s << u"open"_s << true << 1;
        QTest::newRow("name without =") << u"open 1"_s << u"open"_s << false << -1;
        QTest::newRow("no number gives 0") << u"time=abc"_s << u"time"_s << true << 0;
        // 99999 does not fit a signed 16-bit value, so it reads as 32767, the largest that does.
        QTest::newRow("beyond 16 bits is clamped") << u"time=99999"_s << u"time"_s << true << 32767;
        // A name with no "=" after it at the very end of the text counts as missing, so the lookup
        // must not read past the end.
        QTest::newRow("name at the text's end") << u"a=1 time"_s << u"time"_s << false << -1;
    }
    void findVariable()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(int, value);
        // wasFound starts as the opposite of the expected answer, so the row passes only if
        // findVariable writes the flag itself.
        bool wasFound = !found;
        const int read = icsvars::findVariable(text, name, &wasFound);
        QCOMPARE(wasFound, found);
        QCOMPARE(read, value);
    }

    void missingVariablesKeepTheirValues()
    {
        icsvars::Values v;
        v.vals[0] = 7;
        v.flags[0] = 1;
        v.prompt = u"old%"_s;
        // The text holds only inc, so parseVars changes vals[1] alone; Time, the first switch and
        // the prompt keep their values because a missing name or prompt line does not reset them.
        icsvars::parseVars(u"inc=3\r\n"_s, v);
        QCOMPARE(v.vals[0], 7);
        QCOMPARE(v.vals[1], 3);
        QCOMPARE(v.flags[0], 1);
        QCOMPARE(v.prompt, u"old%"_s);
    }

    // Rows edit only the Time box, the Shout and Rated ticks and the prompt; each column comment
    // gives the listing's value that the marks are measured against.
    void changesSendExplicitValues_data()
    {
        QTest::addColumn<QString>("time"); // the Time box
        QTest::addColumn<bool>("shout"); // the Shout tick (server: 1)
        QTest::addColumn<bool>("rated"); // the Rated tick (server: 1)
        QTest::addColumn<QString>("prompt"); // the prompt box (server: "fics%")
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("newPrompt");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("nothing changed")
            << u"2"_s << true << true << u"fics%"_s << QStringList{} << QString() << QStringList{};
        QTest::newRow("number and switch, in table order")
            << u"5"_s << false << true << u"fics%"_s
            << QStringList{u"Set Time 5"_s, u"Set Shout 0"_s} << QString() << QStringList{};
        QTest::newRow("05 is sent as 5")
            << u"05"_s << true << true << u"fics%"_s << QStringList{u"Set Time 5"_s} << QString()
            << QStringList{};
        // numberChanged compares by value, so "02" against the server's 2 gives no mark and no
        // line, while "05" is marked and sent as 5.
        QTest::newRow("02 is the server's 2: nothing sent")
            << u"02"_s << true << true << u"fics%"_s << QStringList{} << QString() << QStringList{};
        QTest::newRow("a switch turned off is sent as 0")
            << u"2"_s << true << false << u"fics%"_s << QStringList{u"Set Rated 0"_s} << QString()
            << QStringList{};
        // A marked box whose text is no number sends nothing, and its caption goes to refused
        // instead.
        QTest::newRow("text that is no number is refused")
            << u"5x"_s << true << true << u"fics%"_s << QStringList{} << QString()
            << QStringList{u"Time"_s};
        // A changed prompt is sent as typed and reported in newPrompt with a space added after it.
        QTest::newRow("prompt changed")
            << u"2"_s << true << true << u"abc"_s << QStringList{u"Set Prompt abc"_s} << u"abc "_s
            << QStringList{};
        // The blank prompt differs from "fics%" and so is marked, yet it sends no line and leaves
        // newPrompt empty.
        QTest::newRow("an empty prompt is not sent")
            << u"2"_s << true << true << u"  "_s << QStringList{} << QString() << QStringList{};
    }
    void changesSendExplicitValues()
    {
        QFETCH(QString, time);
        QFETCH(bool, shout);
        QFETCH(bool, rated);
        QFETCH(QString, prompt);
        icsvars::Values server;
        icsvars::parseVars(kListing, server);
        // The form as the editor fills it, with the marks its change rules give.
        icsvars::Form form;
        for (int i = 0; i < icsvars::kNumbers; ++i)
            form.numbers[i] = QString::number(server.vals[i]);
        form.numbers[0] = time;
        // Only the Time box gets a mark from the change rules; the other number boxes keep the
        // Form's default marks.
        form.numberMarks[0] = icsvars::numberChanged(time, server.vals[0]);
        for (int j = 0; j < icsvars::kSwitches; ++j)
            form.ticks[j] = server.flags[j] != 0;
        form.ticks[0] = rated;
        // In switchVars() index 0 is Rated and index 16 is Shout, as the expected "Set Rated" and
        // "Set Shout" lines show.
        form.ticks[16] = shout;
        // Only the two ticks a row can edit get marks, set when the tick differs from the server's
        // flag.
        for (int j : {0, 16})
            form.switchMarks[j] = form.ticks[j] != (server.flags[j] != 0);
        form.prompt = prompt;
        form.promptMark = prompt != server.prompt;
        const auto c = icsvars::changes(form);
        QFETCH(QStringList, lines);
        QFETCH(QString, newPrompt);
        QFETCH(QStringList, refused);
        QCOMPARE(c.lines, lines);
        QCOMPARE(c.newPrompt, newPrompt);
        QCOMPARE(c.refused, refused);
    }

    void changesFollowTheMarksOnly()
    {
        // Boxes never filled by a listing: only what the user marked counts.
        icsvars::Form form;
        QCOMPARE(icsvars::changes(form).lines, QStringList{});
        QCOMPARE(icsvars::changes(form).refused, QStringList{});
        form.numbers[1] = u"x"_s; // unmarked text that is no number: not named
        form.ticks[3] = true; // unmarked tick: not sent
        form.numbers[0] = u"7"_s;
        form.numberMarks[0] = true;
        // Shout is marked while its tick keeps the default false, so it is sent as "Set Shout 0",
        // after Time as in table order.
        form.switchMarks[16] = true;
        const auto c = icsvars::changes(form);
        QCOMPARE(c.lines, (QStringList{u"Set Time 7"_s, u"Set Shout 0"_s}));
        QCOMPARE(c.refused, QStringList{});
    }

    void noteChangesSetsFirstThenClearsHighestFirst()
    {
        // Boxes 4 to 8 stay empty and are never marked, so they send nothing.
        std::array<QString, 10> boxes{u"one"_s, u""_s, u"three"_s, u" "_s};
        boxes[9] = u"ten"_s;
        std::array<bool, 10> marked{};
        // With no mark set, nothing is sent even though some boxes hold text.
        QCOMPARE(icsvars::noteChanges(marked, boxes), QStringList{});
        for (int i : {9, 3, 2, 1, 0})
            marked[size_t(i)] = true;
        // Marked boxes with text come first in rising order as "Set n text", n being the index
        // plus one; the empty and blank ones, which clear, follow in falling order with their text
        // kept as is, so box 4 keeps its space.
        QCOMPARE(icsvars::noteChanges(marked, boxes),
                 (QStringList{u"Set 1 one"_s, u"Set 3 three"_s, u"Set 10 ten"_s, u"Set 4  "_s,
                              u"Set 2 "_s}));
    }
};

// Runs the tests without creating a QApplication, so nothing here may need an event loop or
// widgets.
QTEST_APPLESS_MAIN(TestIcsVars)
#include "tst_icsvars.moc"
