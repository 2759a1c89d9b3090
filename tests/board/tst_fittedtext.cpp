/*
 * Widget tests that controls show short texts whole and that text panels repaint only their
 * inside. fittedFont is checked on its own for shrinking, its 7 px floor and its kept boldness. A
 * real board built through ClientFixture at a chosen square size has the width of each control's
 * text, measured with QFontMetrics, compared to the space left for it. The repaint test records
 * paint events with PaintRecorder and compares a screen grab with a full widget grab. QTEST_MAIN
 * supplies the QApplication the widgets and dialogs need.
 */
#include <QApplication>
#include <QInputDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "board/clocklabel.h"
#include "board/frmchessboard.h"
#include "board/logic/boardlayout.h"
#include "board/movelabel.h"
#include "platform/qt/qtdialogs.h"
#include "tests/support/clientfixture.h"
#include "tests/support/paintrecorder.h"
#include "widgets/fitlabel.h"

using namespace Qt::StringLiterals;

// Short texts in small controls are shown whole: their font shrinks to the control's width.
class TestFittedText : public QObject
{
    Q_OBJECT
private slots:
    void fittedFont_data();
    void fittedFont();
    void boardControlsShowTheirWholeText_data();
    void boardControlsShowTheirWholeText();
    void promptLabelShowsThePrompt();
    void inputDialogShowsItsTitle();
    void panelsRepaintTheirInsideAlone_data();
    void panelsRepaintTheirInsideAlone();
};

namespace {

int advance(const QFont &font, const QString &text)
{
    // The pixel width of the text in the font, which every check here compares against the room a
    // control leaves.
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

void TestFittedText::fittedFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shrinks");
    QTest::newRow("a text that fits keeps the size") << u"e4"_s << 200 << false;
    // The test expects this text at 14 px bold to overflow 60 px, so the font must shrink.
    QTest::newRow("a long move shrinks") << u"100.. exd8=Q+"_s << 60 << true;
    // 12 px may be too narrow even at the floor size; the check below accepts the 7 px floor then.
    QTest::newRow("a caption in a small button shrinks") << u"Draw"_s << 12 << true;
    // An empty text at width 0 must keep the size rather than shrink to the floor.
    QTest::newRow("nothing to fit") << QString() << 0 << false;
}

void TestFittedText::fittedFont()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, shrinks);
    QFont base(u"DejaVu Sans"_s);
    base.setPixelSize(14);
    base.setBold(true);
    const QFont fitted = ::fittedFont(base, text, width);
    QCOMPARE(fitted.pixelSize() < 14, shrinks);
    // Either it fits, or it is at the smallest readable size.
    QVERIFY(advance(fitted, text) <= width || fitted.pixelSize() == 7);
    QCOMPARE(fitted.bold(), true);
}

void TestFittedText::boardControlsShowTheirWholeText_data()
{
    QTest::addColumn<int>("square");
    QTest::newRow("the smallest board") << boardlayout::kMinSquare;
    QTest::newRow("a large board") << 64;
}

void TestFittedText::boardControlsShowTheirWholeText()
{
    QFETCH(int, square);
    ClientFixture c;
    frmChessBoard *b = c.mod.zNewBoard();
    QVERIFY(b);
    const int top = b->menuBar->sizeHint().height();
    // Eight squares plus the fixed extra height and the menu bar give a board laid out at exactly
    // the requested square size, which the next check confirms.
    b->resize(100, 8 * square + boardlayout::kExtraHeight + top);
    b->zBoardSetup(false);
    QCOMPARE(b->picChess->squarePixels(), square);
    auto *move = qobject_cast<FitLabel *>(b->lblMove);
    QVERIFY(move);
    // The text is fitted to what the navigation buttons leave of the label.
    const QRect textRect = move->contentsRect().translated(move->pos());
    for (const QToolButton *button : b->cmdScroll)
        QVERIFY2(!button->geometry().intersects(textRect), qPrintable(button->objectName()));
    // The longest move texts in two forms, each checked after setText so shownFont reflects the
    // fitted size.
    for (const QString &text : {u"8. hxg8=Q"_s, u"100.. exd8=Q+"_s}) {
        move->setText(text);
        QVERIFY2(advance(move->shownFont(), text) <= move->contentsRect().width(),
                 qPrintable(text));
    }
    for (QPushButton *button : {b->cmdRes, b->cmdDraw}) {
        QCOMPARE(button->width(), boardlayout::kButton);
        // 6 px of the button's width is left free beside the text.
        QVERIFY2(advance(button->font(), button->text()) <= button->width() - 6,
                 qPrintable(button->text()));
    }
}

void TestFittedText::promptLabelShowsThePrompt()
{
    ClientFixture c;
    auto *prompt = qobject_cast<FitLabel *>(c.window->lblPrompt);
    QVERIFY(prompt);
    for (const QString &text : {u"fics%"_s, u"***"_s, u"aics%"_s}) {
        prompt->setText(text);
        QVERIFY2(advance(prompt->shownFont(), text) <= prompt->contentsRect().width(),
                 qPrintable(text));
    }
}

void TestFittedText::inputDialogShowsItsTitle()
{
    platform::QtDialogs dialogs;
    int width = 0;
    int least = 0;
    QString title;
    // The zero-delay timer fires once the dialog's modal loop runs, so the dialog is the active
    // modal widget; rejecting it lets input return.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        width = dialog->width();
        title = dialog->windowTitle();
        least = 2 * dialog->fontMetrics().horizontalAdvance(title);
        dialog->reject();
    });
    const std::optional<QString> answer =
        dialogs.input(u"Enter IP, Port"_s, u"Alternate Server"_s, QString());
    QVERIFY(!answer);
    QCOMPARE(title, u"Alternate Server"_s);
    // The dialog must be more than twice as wide as its title text.
    QVERIFY(width > least);
}

void TestFittedText::panelsRepaintTheirInsideAlone_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a clock's new time") << u"time"_s;
    QTest::newRow("a clock's new shade") << u"shade"_s;
    QTest::newRow("a new move") << u"move"_s;
}

// A new text or shade repaints the inside of the panel, and what is shown then is what a
// panel painted whole shows.
void TestFittedText::panelsRepaintTheirInsideAlone()
{
    QFETCH(QString, change);
    QWidget window;
    window.resize(120, 40);
    auto *clock = new ClockLabel(&window);
    clock->setGeometry(2, 2, 60, 24);
    clock->setText(u"3:00 "_s);
    auto *move = new MoveLabel(&window);
    move->setGeometry(64, 2, 50, 17);
    move->setAlignment(Qt::AlignCenter);
    move->setText(u"1. e4"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Paints from showing the window are flushed before the recorder is installed, so only the
    // change's repaint is recorded.
    QCoreApplication::processEvents();

    TextPanel *panel = change == u"move" ? static_cast<TextPanel *>(move) : clock;
    PaintRecorder recorder;
    panel->installEventFilter(&recorder);
    if (change == u"time")
        clock->setText(u"2:59 "_s);
    else if (change == u"shade")
        clock->setShade(Qt::white);
    else
        move->setText(u"12.. Qxh7+"_s);
    // Repaints are queued, so the check waits until at least one paint event arrives.
    QTRY_VERIFY(recorder.events > 0);
    QVERIFY2(recorder.painted.subtracted(panel->contentsRect()).isEmpty(),
             qPrintable(QDebug::toString(recorder.painted)));
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    // The screen grab holds what the partial repaint left, while grab() paints the whole window
    // afresh; both must match pixel for pixel in the same format.
    QCOMPARE(shown, window.grab().toImage().convertToFormat(shown.format()));
}

QTEST_MAIN(TestFittedText)
#include "tst_fittedtext.moc"
