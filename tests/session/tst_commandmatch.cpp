/*
 * Table-driven checks of two matching helpers that need no QApplication. matchCommand passes a
 * line and a full command name to zMatchCommand and checks both the returned flag and what is left
 * of the line afterwards, because the call edits the line it is given. startsWith checks
 * zStartsWith, which matches a partner name against the start of a sender's handle, ignoring case
 * and outer blanks.
 */
#include <QTest>

#include "session/logic/commandmatch.h"

using namespace Qt::StringLiterals;

class TestCommandMatch : public QObject
{
    Q_OBJECT
private slots:
    void matchCommand_data();
    void matchCommand();
    void startsWith_data();
    void startsWith();
};

void TestCommandMatch::matchCommand_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("rest");

    // Each row gives the line, the full command, the expected flag and the rest of the line. On a
    // match, the first word and the one blank after it are cut off. On a miss, the line comes back
    // untouched, as "hx" shows.
    QTest::newRow("two letters of history, alone") << u"hi"_s << u"history"_s << true << QString();
    QTest::newRow("hx is no abbreviation") << u"hx"_s << u"history"_s << false << u"hx"_s;
    QTest::newRow("upper case with a topic") << u"HEL x"_s << u"help"_s << true << u"x"_s;
    QTest::newRow("the whole word and a topic of two words")
        << u"help style12 now"_s << u"help"_s << true << u"style12 now"_s;
    QTest::newRow("one letter is too short") << u"h"_s << u"help"_s << false << u"h"_s;
    QTest::newRow("a word longer than the command")
        << u"helpme"_s << u"help"_s << false << u"helpme"_s;
    QTest::newRow("a leading blank makes an empty first word")
        << u" help"_s << u"help"_s << false << u" help"_s;
    // Example: "he  x" has two blanks after "he". Only the first one goes with the word, so the
    // rest is " x".
    QTest::newRow("the blank after the word goes, the next one stays")
        << u"he  x"_s << u"help"_s << true << u" x"_s;
    QTest::newRow("a word and its blank at the end")
        << u"his "_s << u"history"_s << true << QString();
}

void TestCommandMatch::matchCommand()
{
    QFETCH(QString, line);
    QFETCH(QString, cmd);
    // The third argument is the shortest abbreviation the rows rely on: "h" fails against "help",
    // while "hi" passes against "history".
    QTEST(zMatchCommand(line, cmd, 2), "matches");
    QTEST(line, "rest");
}

void TestCommandMatch::startsWith_data()
{
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("matches");

    QTest::newRow("first three letters in another case") << u"bOb"_s << u"Bobby"_s << true;
    // A partner that is empty or all blanks is expected to match every sender.
    QTest::newRow("an empty partner matches anybody") << QString() << u"x"_s << true;
    QTest::newRow("a partner of blanks matches anybody") << u"   "_s << u"x"_s << true;
    QTest::newRow("blanks at either end do not count") << u" bo "_s << u"  Bob"_s << true;
    QTest::newRow("a longer partner does not match a shorter handle")
        << u"bobby"_s << u"bob"_s << false;
    QTest::newRow("another handle") << u"bob"_s << u"alice"_s << false;
    // Only the outer blanks are trimmed, so "b ob" is compared as it stands and is no prefix of
    // "bob".
    QTest::newRow("a blank inside the partner counts") << u"b ob"_s << u"bob"_s << false;
}

void TestCommandMatch::startsWith()
{
    QFETCH(QString, partner);
    QFETCH(QString, sender);
    QTEST(zStartsWith(partner, sender), "matches");
}

QTEST_APPLESS_MAIN(TestCommandMatch)
#include "tst_commandmatch.moc"
