#include <QApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include "widgets/quietscrollbar.h"

using namespace Qt::StringLiterals;

namespace {

// What the window shows on screen, as painted into its backing store.
QImage onScreen(QWidget &window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestQuietScrollBar : public QObject
{
    Q_OBJECT

private slots:
    void showsWhatAPlainOneShows_data();
    void showsWhatAPlainOneShows();
    void repaintsNothingBehindIt();
    void aPartRepaintedBeforeTheLookIsTakenLeavesNothingOut();
    void withTheHelpersOffItIsAPlainBar();
};

void TestQuietScrollBar::showsWhatAPlainOneShows_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("newMaximum");
    QTest::addColumn<int>("newValue");
    QTest::addColumn<bool>("repaints");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QString>("style"); // the application's style; empty: the one it starts with
    const Qt::Orientation v = Qt::Vertical;
    const QString windows = u"Windows"_s;

    // A console of a few pages and of thousands of lines, at the end as it grows.
    QTest::newRow("a line more on a long console: the slider stays")
        << 5000 << 5000 << 5001 << 5001 << false << v << QString();
    QTest::newRow("a line more on a short console: the slider shrinks")
        << 3 << 3 << 4 << 4 << true << v << QString();
    QTest::newRow("a long console scrolled to its top")
        << 5000 << 5000 << 5000 << 0 << true << v << QString();
    QTest::newRow("a long console scrolled by a line from its end")
        << 5000 << 5000 << 5000 << 4999 << true << v << QString();
    QTest::newRow("a short console scrolled half way up")
        << 10 << 10 << 10 << 5 << true << v << QString();
    QTest::newRow("a short console growing while scrolled back")
        << 10 << 2 << 12 << 2 << true << v << QString();
    QTest::newRow("text that no longer fills the view")
        << 3 << 3 << 0 << 0 << true << v << QString();
    QTest::newRow("text that fills the view again") << 0 << 0 << 1 << 1 << true << v << QString();
    // The slider's picture is kept: it must serve at its new place, and not near the ends.
    QTest::newRow("a long console scrolled from one place to another")
        << 5000 << 2000 << 5000 << 3000 << true << v << QString();
    QTest::newRow("a long console scrolled to its second line")
        << 5000 << 2000 << 5000 << 60 << true << v << QString();
    QTest::newRow("a list growing while scrolled back: the slider shrinks")
        << 20 << 8 << 30 << 8 << true << v << QString();
    QTest::newRow("a list shrinking while scrolled back: the slider grows")
        << 30 << 8 << 20 << 8 << true << v << QString();
    QTest::newRow("a wide list growing at its end")
        << 20 << 20 << 30 << 30 << true << Qt::Horizontal << QString();
    QTest::newRow("a wide list scrolled from one place to another")
        << 100 << 40 << 100 << 60 << true << Qt::Horizontal << QString();
    QTest::newRow("a wide list scrolled to its end")
        << 100 << 40 << 100 << 100 << true << Qt::Horizontal << QString();
    // A style that draws the bar in parts (no groove of its own, a patterned page area): the
    // groove's picture must not stand in for what the style draws.
    QTest::newRow("Windows style: a line more on a long console")
        << 5000 << 5000 << 5001 << 5001 << false << v << windows;
    QTest::newRow("Windows style: a short console scrolled half way up")
        << 10 << 10 << 10 << 5 << true << v << windows;
    QTest::newRow("Windows style: a long console scrolled from one place to another")
        << 5000 << 2000 << 5000 << 3000 << true << v << windows;
    QTest::newRow("Windows style: a list shrinking while scrolled back")
        << 30 << 8 << 20 << 8 << true << v << windows;
    QTest::newRow("Windows style: a wide list scrolled to its end")
        << 100 << 40 << 100 << 100 << true << Qt::Horizontal << windows;
}

void TestQuietScrollBar::showsWhatAPlainOneShows()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, newMaximum);
    QFETCH(int, newValue);
    QFETCH(bool, repaints);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QString, style);
    const QString startStyle = QApplication::style()->name();
    const auto restoreStyle = qScopeGuard([&] { QApplication::setStyle(startStyle); });
    if (!style.isEmpty()) {
        QVERIFY(QStyleFactory::keys().contains(style));
        QApplication::setStyle(style);
    }

    auto setUp = [&](QScrollBar &bar) {
        bar.setPageStep(30);
        bar.setRange(0, maximum);
        bar.setValue(value);
        bar.setGeometry(orientation == Qt::Vertical ? QRect(0, 0, 16, 300) : QRect(0, 0, 300, 16));
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
    };
    QuietScrollBar quiet(orientation);
    setUp(quiet);
    onScreen(quiet);
    const int looks = quiet.looksTaken();
    const int skipped = quiet.repaintsSkipped();
    quiet.setRange(0, newMaximum);
    quiet.setValue(newValue);
    const QImage shown = onScreen(quiet);
    QCOMPARE(quiet.looksTaken(), looks + 1);
    QCOMPARE(quiet.repaintsSkipped(), skipped + (repaints ? 0 : 1));

    // A plain scroll bar set up at once in the final state shows the same.
    QScrollBar plain(orientation);
    maximum = newMaximum;
    value = newValue;
    setUp(plain);
    QCOMPARE(shown, onScreen(plain));
}

// The bar covers its whole rectangle: when its slider moves, the widgets behind it (the scroll
// area's frame and the window) are not painted again.
void TestQuietScrollBar::repaintsNothingBehindIt()
{
    QWidget window;
    window.resize(300, 300);
    auto *area = new QPlainTextEdit(&window);
    area->setGeometry(10, 10, 200, 200);
    auto *bar = new QuietScrollBar(Qt::Vertical);
    area->setVerticalScrollBar(bar);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setPlainText(u"line\n"_s.repeated(20));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    onScreen(window);

    PaintCounter behind;
    window.installEventFilter(&behind);
    area->installEventFilter(&behind);
    const int paintsBefore = behind.paints;
    area->appendPlainText(u"line\n"_s.repeated(20)); // the slider shrinks
    onScreen(window);
    QVERIFY(bar->looksTaken() > bar->repaintsSkipped());
    QCOMPARE(behind.paints, paintsBefore);
}

// Something else repaints a part of the bar after its slider moved and before the bar looked
// at the change: the rest of the change is still painted.
void TestQuietScrollBar::aPartRepaintedBeforeTheLookIsTakenLeavesNothingOut()
{
    auto setUp = [](QScrollBar &bar, int value) {
        bar.setPageStep(30);
        bar.setRange(0, 100);
        bar.setValue(value);
        bar.setGeometry(0, 0, 16, 300);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
    };
    QuietScrollBar quiet(Qt::Vertical);
    setUp(quiet, 0);
    onScreen(quiet);
    quiet.setValue(100);
    quiet.repaint(0, 0, 16, 20); // the top arrow only: the slider is far below
    const QImage shown = onScreen(quiet);
    QScrollBar plain(Qt::Vertical);
    setUp(plain, 100);
    QCOMPARE(shown, onScreen(plain));
}

// Built with QUORV_PLAIN_QT set, the bar paints through the application's style and repaints
// at every change, as Qt's own bar does.
void TestQuietScrollBar::withTheHelpersOffItIsAPlainBar()
{
    qputenv("QUORV_PLAIN_QT", "1");
    QuietScrollBar quiet(Qt::Vertical);
    qunsetenv("QUORV_PLAIN_QT");
    QCOMPARE(quiet.style(), QApplication::style());
    quiet.setPageStep(30);
    quiet.setRange(0, 5000);
    quiet.setGeometry(0, 0, 16, 300);
    quiet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&quiet));
    onScreen(quiet);
    PaintCounter paints;
    quiet.installEventFilter(&paints);
    quiet.setRange(0, 5001);
    onScreen(quiet);
    QCOMPARE(paints.paints, 1);
    QCOMPARE(quiet.looksTaken(), 0);
}

QTEST_MAIN(TestQuietScrollBar)
#include "tst_quietscrollbar.moc"
