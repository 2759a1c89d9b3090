/*
 * Tests the self-check window that gates moves on the board. Each test builds a ClientFixture in a
 * fresh temporary working directory and opens the window through openSelfCheck(). A test either
 * clicks the count boxes directly or drives the window with run(), a small ";"-separated script.
 * It then checks c.mod.gMoveAllowed, which is the gate, along with the window's own state. Rows
 * cover how a box counts clicks, when the gate opens and closes, a reset caused by putting a piece
 * down on a board, and the layout.
 */
#include <QTemporaryDir>

#include "board/boardtools.h"
#include "tests/support/clientfixture.h"
#include "tests/support/mousescript.h"

using namespace Qt::StringLiterals;

namespace {

// The ten count boxes in the order the gate looks at them: each row "Against me", then "By me".
QList<QLineEdit *> boxes(const frmSelfCheck &w)
{
    QList<QLineEdit *> list;
    // Index i of both arrays is paired, so list entry 2i is row i's Against box and 2i+1 is its By
    // box; "type N" in run() counts in this order.
    for (size_t i = 0; i < w.txtAgainst.size(); ++i)
        list << w.txtAgainst[i] << w.txtBy[i];
    return list;
}

frmSelfCheck *openSelfCheck(ClientFixture &c)
{
    frmSelfCheck *w = c.mod.showTool<frmSelfCheck>();
    // Waits until the window is on screen so the clicks that follow reach it; the result is not
    // checked.
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(w);
    return w;
}

// Runs steps separated by ";": "fill N" (a left click in each of the first N empty boxes),
// "forced" and "unforced" (clicks on "Forced Move" to tick or untick it), "type N text" (box N's
// text typed over), "reset" (a piece put down on a board).
void run(frmSelfCheck &w, const QString &script)
{
    // Empty steps, such as one after a trailing ";", are skipped and each step is trimmed, so
    // "fill 9; type 9 2" gives "fill 9" and "type 9 2".
    for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = step.trimmed().split(u' ');
        const QString &what = words[0];
        if (what == u"fill") {
            // A missing or non-numeric count gives 0, so a bare "fill" clicks nothing.
            int left = words.value(1).toInt();
            for (QLineEdit *box : boxes(w)) {
                // Only empty boxes are clicked, in boxes() order, and a box that already holds
                // text does not use up the count: after "type 0 2", "fill 10" clicks the other
                // nine.
                if (left > 0 && box->text().isEmpty()) {
                    QTest::mouseClick(box, Qt::LeftButton);
                    --left;
                }
            }
        } else if (what == u"forced" || what == u"unforced") {
            // Clicks only when the box differs from the state wanted, so "forced" on a ticked box
            // leaves it ticked.
            if (w.chkForced->isChecked() != (what == u"forced"))
                QTest::mouseClick(w.chkForced, Qt::LeftButton);
        } else if (what == u"type") {
            // N counts in boxes() order, so "type 9" is row 4's By box.
            QLineEdit *box = boxes(w).value(words.value(1).toInt());
            // Selecting all first makes typed keys replace the whole text; with no text given,
            // Delete removes the selection and leaves the box empty.
            box->selectAll();
            box->setFocus();
            if (words.size() > 2)
                QTest::keyClicks(box, words[2]);
            else
                QTest::keyClick(box, Qt::Key_Delete);
        } else if (what == u"reset") {
            // Calls the window's reset directly; putDownOnBoardResets reaches it through a board
            // instead.
            w.zReset();
        } else {
            // qFatal aborts the whole run, not just the current row.
            qFatal("unknown self-check step");
        }
    }
}

} // namespace

class TestSelfCheck : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void counting_data();
    void counting();
    void gate_data();
    void gate();
    void openingAndClosing();
    void putDownOnBoardResets_data();
    void putDownOnBoardResets();
    void looks();

private:
    // init() makes this directory the current one before each test, so files written by relative
    // path land here.
    QTemporaryDir m_dir;
};

void TestSelfCheck::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

// An empty box becomes 0 on either button. Otherwise the leading number of the text is read (0 if
// there is none): left adds one, middle takes one off, and right takes one off except that 0 stays
// 0, so -1 still goes to -2. A double click adds two, so 2 becomes 4.
void TestSelfCheck::counting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("buttons"); // L left, R right, M middle, D a left double click
    QTest::addColumn<QString>("expected");
    QTest::newRow("left on an empty box gives 0") << u""_s << u"L"_s << u"0"_s;
    QTest::newRow("right on an empty box gives 0 too") << u""_s << u"R"_s << u"0"_s;
    QTest::newRow("a second left gives 1") << u""_s << u"LL"_s << u"1"_s;
    QTest::newRow("right on 1 gives 0") << u"1"_s << u"R"_s << u"0"_s;
    QTest::newRow("right on 0 stays 0") << u"1"_s << u"RR"_s << u"0"_s;
    QTest::newRow("middle takes one off") << u"3"_s << u"M"_s << u"2"_s;
    QTest::newRow("a double click counts both clicks") << u"2"_s << u"D"_s << u"4"_s;
    QTest::newRow("typed text without a number counts as 0") << u"many"_s << u"L"_s << u"1"_s;
    QTest::newRow("the leading number of typed text") << u"7 or so"_s << u"R"_s << u"6"_s;
    QTest::newRow("a typed negative count keeps going down") << u"-1"_s << u"R"_s << u"-2"_s;
}

void TestSelfCheck::counting()
{
    QFETCH(QString, text);
    QFETCH(QString, buttons);
    QFETCH(QString, expected);
    ClientFixture c;
    frmSelfCheck *w = openSelfCheck(c);
    // Two boxes in different rows and columns are checked so both arrays are shown to count alike;
    // each starts from the row's text.
    for (QLineEdit *box : {w->txtAgainst[2], w->txtBy[4]}) {
        box->setText(text);
        for (QChar b : buttons) {
            if (b == u'D') {
                // Through the window, as the platform delivers a double click.
                QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {},
                                   box->mapTo(w, box->rect().center()));
                continue;
            }
            // Any letter other than L and R is taken as the middle button.
            const Qt::MouseButton button = b == u'L'   ? Qt::LeftButton
                                           : b == u'R' ? Qt::RightButton
                                                       : Qt::MiddleButton;
            QTest::mouseClick(box, button);
        }
        QCOMPARE(box->text(), expected);
    }
}

// Read together, the rows say that the gate opens once all ten boxes hold text or Forced Move is
// ticked. Once open, it stays open when the box is unticked or a box is emptied. A reset closes it
// and starts the checklist afresh.
void TestSelfCheck::gate_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("open");
    QTest::newRow("opening closes the gate") << u""_s << false;
    QTest::newRow("nine boxes filled keep it closed") << u"fill 9"_s << false;
    QTest::newRow("the tenth box opens it") << u"fill 10"_s << true;
    QTest::newRow("boxes filled by typing count too") << u"fill 9; type 9 2"_s << true;
    QTest::newRow("Forced Move with every box empty opens it") << u"forced"_s << true;
    QTest::newRow("unticking Forced Move closes it again") << u"forced; unforced"_s << false;
    QTest::newRow("unticking Forced Move keeps it open when all ten are filled")
        << u"fill 10; forced; unforced"_s << true;
    QTest::newRow("emptying a box by typing leaves an open gate open")
        << u"fill 10; type 3"_s << true;
    QTest::newRow("a reset closes it") << u"fill 10; reset"_s << false;
    QTest::newRow("a reset with Forced Move ticked closes it")
        << u"forced; fill 10; reset"_s << false;
    QTest::newRow("after a reset the checklist starts afresh")
        << u"fill 10; reset; fill 9"_s << false;
}

void TestSelfCheck::gate()
{
    QFETCH(QString, script);
    QFETCH(bool, open);
    ClientFixture c;
    frmSelfCheck *w = openSelfCheck(c);
    run(*w, script);
    QCOMPARE(c.mod.gMoveAllowed, open);
    // A script ending in a reset must also have cleared the tick and every box, even if Forced
    // Move was ticked earlier.
    if (script.endsWith(u"reset")) {
        QVERIFY(!w->chkForced->isChecked());
        for (QLineEdit *box : boxes(*w))
            QVERIFY(box->text().isEmpty());
    }
}

void TestSelfCheck::openingAndClosing()
{
    ClientFixture c;
    QVERIFY(c.mod.gMoveAllowed); // the first board opened it
    frmSelfCheck *w = openSelfCheck(c);
    QVERIFY(c.mod.gSelfCheckOpen);
    QVERIFY(!c.mod.gMoveAllowed);
    QCOMPARE(w->windowTitle(), u"Self Check"_s);
    // close() returning true means the window accepted closing; the gate must then reopen and the
    // fixture must list no self-check window.
    QVERIFY(w->close());
    QVERIFY(c.mod.gMoveAllowed);
    QVERIFY(!c.mod.gSelfCheckOpen);
    QCOMPARE(c.mod.firstWindow<frmSelfCheck>(), nullptr);
    // Opened again: closed until the checklist is complete.
    w = openSelfCheck(c);
    QVERIFY(!c.mod.gMoveAllowed);
    run(*w, u"fill 10"_s);
    QVERIFY(c.mod.gMoveAllowed);
}

void TestSelfCheck::putDownOnBoardResets_data()
{
    QTest::addColumn<QString>("mouse");
    QTest::addColumn<QString>("e4"); // what e4 holds afterwards
    QTest::newRow("a move made") << u"press e2; drag e3; release e4"_s << u"P"_s;
    QTest::newRow("a piece put down off the board") << u"press e2; drag e3; release off"_s << u""_s;
    QTest::newRow("a move refused") << u"press e2; drag e3; release e5"_s << u""_s;
}

void TestSelfCheck::putDownOnBoardResets()
{
    QFETCH(QString, mouse);
    QFETCH(QString, e4);
    ClientFixture c;
    // The fixture starts with a board window open; the test stops here if there is none.
    frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
    QVERIFY(board);
    frmSelfCheck *w = openSelfCheck(c);
    // The gate closed: the piece stays where it is.
    mousescript::run(*board->picChess, u"press e2; drag e3; release e4"_s);
    // pieceAt gives 0 for an empty square, so e4 stays empty while the gate is closed.
    QCOMPARE(board->boardState().pieceAt(pieces::squareFromName(u"e4")), 0);
    // Opens the gate both ways, so the reset that follows must clear the tick as well as the ten
    // boxes.
    run(*w, u"forced; fill 10"_s);
    // Each row must reset the checklist and close the gate, whether the drop made a move, landed
    // off the board or was refused.
    mousescript::run(*board->picChess, mouse);
    const int piece = board->boardState().pieceAt(pieces::squareFromName(u"e4"));
    // Only whether e4 holds a piece is compared; the "P" in the data is not matched against the
    // piece's code.
    QCOMPARE(piece != 0, !e4.isEmpty());
    QVERIFY(!w->chkForced->isChecked());
    for (QLineEdit *box : boxes(*w))
        QVERIFY(box->text().isEmpty());
    QVERIFY(!c.mod.gMoveAllowed);
}

void TestSelfCheck::looks()
{
    ClientFixture c;
    frmSelfCheck *w = openSelfCheck(c);
    // Three boxes are filled first, so the layout is checked with counts showing.
    run(*w, u"fill 3"_s);
    // No caption is cut off, and every box lies inside its frame.
    for (QLabel *label : w->findChildren<QLabel *>())
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    QVERIFY(w->chkForced->sizeHint().width() <= w->chkForced->width());
    for (QLineEdit *box : boxes(*w))
        QVERIFY(box->parentWidget()->rect().contains(box->geometry()));
    // A screenshot is taken only when the environment variable names a directory, and saving it
    // must then succeed.
    if (const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR"); !dir.isEmpty())
        QVERIFY(w->grab().save(dir + u"/self-check.png"_s));
}

QTEST_MAIN(TestSelfCheck)
#include "tst_selfcheck.moc"
