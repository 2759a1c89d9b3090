/*
 * Checks that a QuietScrollBar moved from one range and value to another paints the same pixels as
 * a plain QScrollBar set up directly in the final state. Each row gives the starting and new range
 * and value, and says whether the change should repaint. The test also reads the bar's two
 * counters around the change: one more look each time, and one more skipped repaint only where the
 * row expects none.
 */
#include <QScreen>
#include <QTest>

#include "session/quietscrollbar.h"

namespace {

// What the window shows on screen, as painted into its backing store.
QImage onScreen(QWidget &window)
{
    // Posted events are flushed and processed first, so any repaint queued by the last change is
    // painted before the window is grabbed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

} // namespace

class TestQuietScrollBar : public QObject
{
    Q_OBJECT

private slots:
    void showsWhatAPlainOneShows_data();
    void showsWhatAPlainOneShows();
};

void TestQuietScrollBar::showsWhatAPlainOneShows_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("newMaximum");
    QTest::addColumn<int>("newValue");
    QTest::addColumn<bool>("repaints");

    // A console of a few pages and of thousands of lines, at the end as it grows.
    QTest::newRow("a line more on a long console: the slider stays")
        << 5000 << 5000 << 5001 << 5001 << false;
    // With a page step of 30, the slider's share of the bar goes from 30/33 to 30/34 here, a
    // visible change; at 5000 lines one more line moves nothing.
    QTest::newRow("a line more on a short console: the slider shrinks") << 3 << 3 << 4 << 4 << true;
    QTest::newRow("a long console scrolled to its top") << 5000 << 5000 << 5000 << 0 << true;
    QTest::newRow("a long console scrolled by a line from its end")
        << 5000 << 5000 << 5000 << 4999 << true;
    QTest::newRow("text that no longer fills the view") << 3 << 3 << 0 << 0 << true;
    QTest::newRow("text that fills the view again") << 0 << 0 << 1 << 1 << true;
}

void TestQuietScrollBar::showsWhatAPlainOneShows()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, newMaximum);
    QFETCH(int, newValue);
    QFETCH(bool, repaints);

    // The lambda captures maximum and value by reference, so both bars can be built from the same
    // steps.
    auto setUp = [&](QScrollBar &bar) {
        bar.setPageStep(30);
        bar.setRange(0, maximum);
        bar.setValue(value);
        bar.setGeometry(0, 0, 16, 300);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
    };
    QuietScrollBar quiet(Qt::Vertical);
    setUp(quiet);
    onScreen(quiet);
    // The counters are read after the first grab, so only the effects of the change below are
    // counted.
    const int looks = quiet.looksTaken();
    const int skipped = quiet.repaintsSkipped();
    quiet.setRange(0, newMaximum);
    quiet.setValue(newValue);
    const QImage shown = onScreen(quiet);
    QCOMPARE(quiet.looksTaken(), looks + 1);
    QCOMPARE(quiet.repaintsSkipped(), skipped + (repaints ? 0 : 1));

    // A plain scroll bar set up at once in the final state shows the same.
    QScrollBar plain(Qt::Vertical);
    // Because setUp reads these by reference, the plain bar starts directly in the final state.
    maximum = newMaximum;
    value = newValue;
    setUp(plain);
    QCOMPARE(shown, onScreen(plain));
}

QTEST_MAIN(TestQuietScrollBar)
#include "tst_quietscrollbar.moc"
