/*
 * Checks that, whatever Left, Top, Width and Height the settings hold, the main window, the first
 * board window, each tool window and a chat window open inside their screen's available area, no
 * larger than it and at least 100 pixels each way. Each data row writes the same four strings into
 * every section of the fake settings before ClientFixture builds the session, so extreme,
 * negative, zero and unreadable values reach every window in one pass. The test also checks
 * whether the main window kept its design width and that painting everything adds under 256 MB of
 * resident memory.
 */
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/support/clientfixture.h"
#include "tools/frmchat.h"
#include "tools/frmchesshelp.h"
#include "tools/frmhistory.h"
#include "tools/frmicsvars.h"
#include "tools/frmmatch.h"
#include "tools/frmnotes.h"
#include "tools/frmoptions.h"
#include "tools/frmseek.h"

using namespace Qt::StringLiterals;

namespace {

// The resident memory of this process in kB, from /proc; 0 where there is none.
qint64 residentKb()
{
    // Where /proc/self/status can't be opened the result is 0, and the memory check below is then
    // left out.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line reads like "VmRSS:   5120 kB": mid(6) drops the label, trimmed drops the blanks, and
    // the first blank-separated token is the number; a token that isn't one gives 0.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    // No VmRSS line gives 0 as well, with the same effect as no file.
    return 0;
}

} // namespace

// Whatever places and sizes the settings file holds, every window that keeps one opens on the
// screen at a size the screen holds.
class TestStoredPlacement : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void everyWindowOpensOnTheScreen_data();
    void everyWindowOpensOnTheScreen();

private:
    // Made once with the test object and removed with it; init makes it the working directory
    // before each row, so files written under relative paths land there.
    QTemporaryDir m_dir;
};

void TestStoredPlacement::init()
{
    QDir::setCurrent(m_dir.path());
}

// The values are strings, not ints, so the settings can hold text no number can be read from as
// well as the int extremes.
void TestStoredPlacement::everyWindowOpensOnTheScreen_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("designSize"); // the main window keeps its design size
    const QString max = u"2147483647"_s;
    const QString min = u"-2147483648"_s;
    QTest::newRow("largest int sizes at the corner") << u"0"_s << u"0"_s << max << max << false;
    QTest::newRow("largest int sizes on the screen")
        << u"1500"_s << u"900"_s << max << max << false;
    // designSize depends on the position too: 600000 sizes at 600000,600000 leave the design size,
    // while the same sizes at 1500,900 do not.
    QTest::newRow("600000 everywhere")
        << u"600000"_s << u"600000"_s << u"600000"_s << u"600000"_s << true;
    QTest::newRow("600000 sizes on the screen")
        << u"1500"_s << u"900"_s << u"600000"_s << u"600000"_s << false;
    QTest::newRow("16-bit sizes on the screen")
        << u"1500"_s << u"900"_s << u"32767"_s << u"32767"_s << false;
    QTest::newRow("most negative int everywhere") << min << min << min << min << true;
    QTest::newRow("negative sizes on the screen")
        << u"1500"_s << u"900"_s << min << u"-1"_s << true;
    QTest::newRow("zero everywhere") << u"0"_s << u"0"_s << u"0"_s << u"0"_s << true;
    QTest::newRow("zero sizes on the screen") << u"1500"_s << u"900"_s << u"0"_s << u"0"_s << true;
    QTest::newRow("tiny sizes on the screen") << u"1500"_s << u"900"_s << u"1"_s << u"1"_s << false;
    QTest::newRow("unreadable everywhere")
        << u"left"_s << u"top"_s << u"wide"_s << u"high"_s << true;
    QTest::newRow("unreadable sizes on the screen")
        << u"1500"_s << u"900"_s << u"wide"_s << u"high"_s << true;
}

void TestStoredPlacement::everyWindowOpensOnTheScreen()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, designSize);
    // Read before the fixture exists, so the difference covers building, showing and painting all
    // the windows.
    const qint64 residentBefore = residentKb();
    ClientFixture c([&](fakes::Services &fx) {
        fx.settings.values[{u"Client"_s, u"Registry_OK"_s}] = u"Yes"_s;
        // Every section gets the same four values, so one row reaches each window's reading of its
        // stored place.
        for (const QString &section :
             {u"Client"_s, u"Board"_s, u"Seek"_s, u"Help"_s, u"Chat"_s, u"Options"_s, u"Notes"_s,
              u"ICS_Vars"_s, u"Match"_s, u"History"_s}) {
            fx.settings.values[{section, u"Left"_s}] = left;
            fx.settings.values[{section, u"Top"_s}] = top;
            fx.settings.values[{section, u"Width"_s}] = width;
            fx.settings.values[{section, u"Height"_s}] = height;
        }
    });
    frmChat *chat = new frmChat(c.mod);
    chat->tmrStart->stop();
    chat->show();
    // The main window, the first board window, every tool opened through showTool and the chat
    // window are all checked alike.
    const QList<QWidget *> windows{c.window.get(),
                                   c.mod.firstWindow<frmChessBoard>(),
                                   c.mod.showTool<frmSeek>(),
                                   c.mod.showTool<frmChessHelp>(),
                                   c.mod.showTool<frmOptions>(),
                                   c.mod.showTool<frmNotes>(),
                                   c.mod.showTool<frmICSVars>(),
                                   c.mod.showTool<frmMatch>(),
                                   c.mod.showTool<frmHistory>(),
                                   chat};
    for (QWidget *w : std::as_const(windows)) {
        // Waiting for exposure makes the position and size those the window system gave the
        // window, not those set before it was mapped.
        QVERIFY2(QTest::qWaitForWindowExposed(w), qPrintable(w->objectName()));
        const QRect area = w->screen()->availableGeometry();
        const QString what =
            QString::fromLatin1(w->metaObject()->className()) + u": "_s
            + u"%1,%2 %3x%4"_s.arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
        // Only the top-left corner is required to lie in the area; width and height are bounded by
        // the next line.
        QVERIFY2(area.contains(w->pos()), qPrintable(what));
        QVERIFY2(w->width() <= area.width() && w->height() <= area.height(), qPrintable(what));
        // The 100-pixel floor catches stored sizes of 0, 1 or below, as in the "tiny sizes" row's
        // 1 by 1.
        QVERIFY2(w->width() >= 100 && w->height() >= 100, qPrintable(what));
    }
    // A settings file without a size to take leaves the main window at its design size.
    if (designSize)
        QCOMPARE(c.window->outerWidthTwips(), 9705 + 105);
    else
        QVERIFY(c.window->outerWidthTwips() != 9705 + 105);
    // Painting them all costs what windows of a screen's size cost, not gigabytes. Every window
    // is painted now, none held for the end of the frame.
    QCoreApplication::processEvents();
    c.paced.pacer.releaseHeld();
    // A 0 from before means no /proc, so the check is left out; 256 * 1024 kB is 256 MB, and the
    // message shows the reading after.
    if (residentBefore > 0)
        QVERIFY2(residentKb() - residentBefore < 256 * 1024,
                 qPrintable(QString::number(residentKb())));
    // The fixture closes what the session knows of; the rest goes here.
    const QList<QWidget *> known = c.mod.openWindows();
    // The main window belongs to the fixture and those in openWindows are closed by it, so
    // deleting either here would free them twice.
    for (QWidget *w : windows) {
        if (w != c.window.get() && !known.contains(w))
            delete w;
    }
}

// QTEST_MAIN creates the application object the widgets need.
QTEST_MAIN(TestStoredPlacement)
#include "tst_storedplacement.moc"
