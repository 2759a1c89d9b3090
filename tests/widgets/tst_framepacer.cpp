#include <QTest>
#include <QWidget>

#include "widgets/framepacer.h"

namespace {

// A window that counts its paints.
class Counted : public QWidget
{
public:
    Counted()
    {
        resize(120, 80);
        show();
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Lets the event loop deliver what is posted (repaints are posted at low priority).
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestFramePacer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changesWithinAFrameWaitForItsEnd_data();
    void changesWithinAFrameWaitForItsEnd();
    void everyHeldWindowRepaintsTogether();
    void aWindowClosedWhileHeldIsSkipped();
    void theTimerEndsTheFrame();

private:
    // Shows a window and waits until its first repaint is over, with no frame open.
    void exposed(Counted &w);

    FramePacer *m_pacer = nullptr;
    qint64 m_now = 0;
};

void TestFramePacer::init()
{
    m_now = 1000;
    m_pacer = new FramePacer;
    m_pacer->now = [this] {
        return m_now;
    };
    m_pacer->setFrameMs(16);
    qApp->installEventFilter(m_pacer);
}

void TestFramePacer::cleanup()
{
    delete m_pacer;
    m_pacer = nullptr;
}

void TestFramePacer::exposed(Counted &w)
{
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.paints > 0);
    m_pacer->releaseHeld();
    settle();
    m_now += 100; // a quiet while: the next change starts a frame
}

void TestFramePacer::changesWithinAFrameWaitForItsEnd_data()
{
    QTest::addColumn<QList<int>>("gaps"); // ms before each change
    QTest::addColumn<int>("paintsAtOnce"); // before the frame's end
    QTest::addColumn<int>("paintsAfter"); // once the held repaint is released

    QTest::newRow("one change paints at once") << QList<int>{0} << 1 << 1;
    QTest::newRow("five changes in a frame: at once, then once at its end")
        << QList<int>{0, 1, 1, 1, 1} << 1 << 2;
    QTest::newRow("a change in the next frame is held too") << QList<int>{0, 10, 10} << 1 << 2;
    QTest::newRow("a change after a quiet frame paints at once") << QList<int>{0, 16} << 2 << 2;
}

void TestFramePacer::changesWithinAFrameWaitForItsEnd()
{
    QFETCH(QList<int>, gaps);
    QFETCH(int, paintsAtOnce);
    QFETCH(int, paintsAfter);
    Counted w;
    exposed(w);
    const int before = w.paints;
    for (int gap : gaps) {
        m_now += gap;
        // A held repaint whose frame has ended goes out before the next change, as its timer
        // would have sent it.
        if (m_pacer->held() > 0 && gap >= 16)
            m_pacer->releaseHeld();
        w.update();
        settle();
    }
    QCOMPARE(w.paints - before, paintsAtOnce);
    m_pacer->releaseHeld();
    settle();
    QCOMPARE(w.paints - before, paintsAfter);
    QCOMPARE(m_pacer->held(), 0);
}

void TestFramePacer::everyHeldWindowRepaintsTogether()
{
    Counted a;
    Counted b;
    exposed(a);
    exposed(b);
    const int aBefore = a.paints;
    const int bBefore = b.paints;
    a.update();
    settle();
    QCOMPARE(a.paints - aBefore, 1);
    b.update();
    a.update();
    settle();
    QCOMPARE(m_pacer->held(), 2);
    QCOMPARE(b.paints - bBefore, 0);
    m_pacer->releaseHeld();
    settle();
    QCOMPARE(a.paints - aBefore, 2);
    QCOMPARE(b.paints - bBefore, 1);
}

void TestFramePacer::aWindowClosedWhileHeldIsSkipped()
{
    Counted a;
    exposed(a);
    auto *b = new Counted;
    exposed(*b);
    a.update();
    settle();
    b->update();
    a.update();
    settle();
    QCOMPARE(m_pacer->held(), 2);
    delete b;
    const int aBefore = a.paints;
    m_pacer->releaseHeld();
    settle();
    QCOMPARE(a.paints - aBefore, 1);
}

void TestFramePacer::theTimerEndsTheFrame()
{
    Counted w;
    exposed(w);
    const int before = w.paints;
    w.update();
    settle();
    w.update();
    settle();
    QCOMPARE(w.paints - before, 1);
    QCOMPARE(m_pacer->held(), 1);
    // Nobody releases it here: the pacer's own timer does at the frame's end.
    QTRY_COMPARE(w.paints - before, 2);
    QCOMPARE(m_pacer->held(), 0);
}

QTEST_MAIN(TestFramePacer)
#include "tst_framepacer.moc"
