#include <memory>

#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QWheelEvent>

#include "widgets/consoleview.h"
#include "widgets/consolewriter.h"
#include "widgets/quietscrollbar.h"

using namespace Qt::StringLiterals;

namespace {

// One write: its text, colour and weight.
struct Write
{
    QString text;
    QColor color;
    bool bold = false;
    bool echo = false; // the next text starts a new line
};

// A run of equal format as found in the document.
struct Run
{
    QString text;
    QColor color;
    bool bold = false;
    bool operator==(const Run &) const = default;
};

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// A plain (a console view) or rich read-only log with a writer over it.
struct Log
{
    explicit Log(bool rich, int maxLines = ConsoleWriter::kDefaultMaxLines,
                 int maxLineLength = ConsoleWriter::kDefaultMaxLineLength)
    {
        if (rich) {
            auto *edit = new QTextEdit;
            edit->setReadOnly(true);
            view.reset(edit);
            document = edit->document();
            writer = std::make_unique<ConsoleWriter>(edit, maxLines, maxLineLength);
        } else {
            auto *edit = new ConsoleView;
            edit->setReadOnly(true);
            view.reset(edit);
            document = edit->document();
            writer = std::make_unique<ConsoleWriter>(edit, maxLines, maxLineLength);
        }
        view->resize(300, 200);
    }
    QString text() const { return document->toPlainText(); }
    QList<int> lineLengths() const
    {
        QList<int> lengths;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            lengths << block.length() - 1;
        return lengths;
    }
    // The runs of equal format; a line end belongs to the run before it (to the first run
    // when the text starts with it).
    QList<Run> runs() const
    {
        QList<Run> found;
        QString leading;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (block != document->begin())
                (found.isEmpty() ? leading : found.last().text) += u'\n';
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const Run run{std::exchange(leading, {}) + it.fragment().text(),
                              format.foreground().color(), format.fontWeight() == QFont::Bold};
                if (!found.isEmpty() && found.last().color == run.color
                    && found.last().bold == run.bold)
                    found.last().text += run.text;
                else
                    found.append(run);
            }
        }
        return found;
    }

    std::unique_ptr<QAbstractScrollArea> view;
    QTextDocument *document = nullptr;
    std::unique_ptr<ConsoleWriter> writer;
};

} // namespace

Q_DECLARE_METATYPE(QList<Write>)
Q_DECLARE_METATYPE(QList<Run>)

class TestConsoleWriter : public QObject
{
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
    void appendsAtTheEndWhateverIsSelected_data();
    void appendsAtTheEndWhateverIsSelected();
    void gathersBetweenBeginAndEnd();
    void followsTheEndOnlyWhenThere();
    void followsTheEndAfterABurst_data();
    void followsTheEndAfterABurst();
    void cutsLongLines_data();
    void cutsLongLines();
    void dropsTheOldestLines_data();
    void dropsTheOldestLines();
    void keepsTheTextReadAtTheLimit_data();
    void keepsTheTextReadAtTheLimit();
    void showsWhatItAppended_data();
    void showsWhatItAppended();
    void outlivesItsView();
};

void TestConsoleWriter::writes_data()
{
    QTest::addColumn<QList<Write>>("writes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Run>>("runs");

    QTest::newRow("CR LF ends a line") << QList<Write>{{u"one\r\ntwo"_s, kRed}} << u"one\ntwo"_s
                                       << QList<Run>{{u"one\ntwo"_s, kRed}};
    QTest::newRow("LF CR as the server sends it ends one line")
        << QList<Write>{{u"one\n\rtwo\n\r"_s, kRed}} << u"one\ntwo\n"_s
        << QList<Run>{{u"one\ntwo\n"_s, kRed}};
    QTest::newRow("a lone CR is dropped")
        << QList<Write>{{u"a\rb"_s, kRed}} << u"ab"_s << QList<Run>{{u"ab"_s, kRed}};
    QTest::newRow("writes in one colour join one run")
        << QList<Write>{{u"a"_s, kRed}, {u"b"_s, kRed}} << u"ab"_s << QList<Run>{{u"ab"_s, kRed}};
    QTest::newRow("a colour change starts a run")
        << QList<Write>{{u"tell "_s, kRed}, {u"shout"_s, kBlue}} << u"tell shout"_s
        << QList<Run>{{u"tell "_s, kRed}, {u"shout"_s, kBlue}};
    QTest::newRow("bold in the same colour starts a run")
        << QList<Write>{{u"plain "_s, kRed}, {u"Challenge"_s, kRed, true}, {u" after"_s, kRed}}
        << u"plain Challenge after"_s
        << QList<Run>{{u"plain "_s, kRed}, {u"Challenge"_s, kRed, true}, {u" after"_s, kRed}};
    QTest::newRow("text continues the last line")
        << QList<Write>{{u"fics% "_s, kRed}, {u"\r\ndate"_s, kBlue}} << u"fics% \ndate"_s
        << QList<Run>{{u"fics% \n"_s, kRed}, {u"date"_s, kBlue}};
    const QColor copy(0xA9, 0xC9, 0xE2);
    QTest::newRow("server text after an echo starts a line")
        << QList<Write>{{u"fics% "_s, kRed},
                        {u"\r\ndate"_s, copy, false, true},
                        {u"Local time\n\rfics% "_s, kRed}}
        << u"fics% \ndate\nLocal time\nfics% "_s
        << QList<Run>{{u"fics% \n"_s, kRed}, {u"date\n"_s, copy}, {u"Local time\nfics% "_s, kRed}};
    QTest::newRow("a line end after an echo adds none")
        << QList<Write>{{u"\r\naccept"_s, copy, false, true}, {u"\n\rYou accept"_s, kRed}}
        << u"\naccept\nYou accept"_s
        << QList<Run>{{u"\naccept\n"_s, copy}, {u"You accept"_s, kRed}};
    QTest::newRow("an echo after an echo")
        << QList<Write>{{u"\r\none"_s, copy, false, true}, {u"\r\ntwo"_s, copy, false, true}}
        << u"\none\ntwo"_s << QList<Run>{{u"\none\ntwo"_s, copy}};
    QTest::newRow("only the next text moves; an empty one does not count")
        << QList<Write>{{u"\r\ndate"_s, copy, false, true},
                        {QString(), kRed},
                        {u"a"_s, kRed},
                        {u"b"_s, kRed}}
        << u"\ndate\nab"_s << QList<Run>{{u"\ndate\n"_s, copy}, {u"ab"_s, kRed}};
    QTest::newRow("empty writes leave nothing")
        << QList<Write>{{QString(), kRed}, {u"x"_s, kBlue}, {QString(), kRed}} << u"x"_s
        << QList<Run>{{u"x"_s, kBlue}};
}

void TestConsoleWriter::writes()
{
    QFETCH(QList<Write>, writes);
    QFETCH(QString, text);
    QFETCH(QList<Run>, runs);
    for (bool rich : {false, true}) {
        Log log(rich);
        for (const Write &w : writes) {
            log.writer->write(w.text, w.color, w.bold);
            if (w.echo)
                log.writer->endLineBeforeNext();
        }
        QCOMPARE(log.text(), text);
        QCOMPARE(log.runs(), runs);
    }
}

void TestConsoleWriter::appendsAtTheEndWhateverIsSelected_data()
{
    QTest::addColumn<bool>("rich");
    QTest::newRow("plain log") << false;
    QTest::newRow("rich log") << true;
}

void TestConsoleWriter::appendsAtTheEndWhateverIsSelected()
{
    QFETCH(bool, rich);
    Log log(rich);
    log.writer->write(u"first line\nsecond line"_s, kRed);
    // The user selects a word at the start.
    QTextCursor user(log.document);
    user.setPosition(0);
    user.setPosition(5, QTextCursor::KeepAnchor);
    if (rich)
        static_cast<QTextEdit *>(log.view.get())->setTextCursor(user);
    else
        static_cast<QPlainTextEdit *>(log.view.get())->setTextCursor(user);
    log.writer->write(u"\nthird"_s, kBlue, true);
    QCOMPARE(log.text(), u"first line\nsecond line\nthird"_s);
    QCOMPARE(log.runs().last(), (Run{u"third"_s, kBlue, true}));
    const QTextCursor after = rich ? static_cast<QTextEdit *>(log.view.get())->textCursor()
                                   : static_cast<QPlainTextEdit *>(log.view.get())->textCursor();
    QCOMPARE(after.selectedText(), u"first"_s);
}

void TestConsoleWriter::gathersBetweenBeginAndEnd()
{
    Log log(false);
    int changes = 0;
    connect(log.document, &QTextDocument::contentsChanged, log.view.get(), [&] { ++changes; });
    log.writer->begin();
    log.writer->write(u"a\n"_s, kRed);
    log.writer->begin(); // nested: only the outer end appends
    log.writer->write(u"b\n"_s, kBlue);
    log.writer->end();
    QCOMPARE(log.text(), QString());
    log.writer->write(u"c"_s, kRed, true);
    log.writer->end();
    QCOMPARE(log.text(), u"a\nb\nc"_s);
    QCOMPARE(changes, 1);
    // An unmatched end changes nothing; the next write appends at once.
    log.writer->end();
    log.writer->write(u"d"_s, kRed);
    QCOMPARE(log.text(), u"a\nb\ncd"_s);
}

void TestConsoleWriter::followsTheEndOnlyWhenThere()
{
    Log log(false);
    log.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(log.view.get()));
    QScrollBar *bar = log.view->verticalScrollBar();
    // The view hears of the text within a frame.
    for (int i = 0; i < 100; ++i)
        log.writer->write(u"line %1\n"_s.arg(i), kRed);
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
    // Scrolled back, the user stays where they read.
    bar->setSliderPosition(10);
    log.writer->write(u"more\nand more\n"_s, kRed);
    const int maximum = bar->maximum();
    QTRY_VERIFY(bar->maximum() > maximum);
    QCOMPARE(bar->value(), 10);
    bar->setSliderPosition(bar->maximum());
    log.writer->write(u"last\n"_s, kRed);
    QTRY_VERIFY(bar->maximum() > maximum + 1 && bar->value() == bar->maximum());
    // Scrolled back after the text came but before the view heard of it: it stays too.
    log.writer->write(u"one more\n"_s, kRed);
    bar->setSliderPosition(20);
    log.writer->showAppended();
    QCOMPARE(bar->value(), 20);
}

void TestConsoleWriter::followsTheEndAfterABurst_data()
{
    QTest::addColumn<int>("linesPerWrite");
    QTest::addColumn<QString>("scrollUp"); // how the user scrolls away from the end
    QTest::addColumn<QString>("scrollDown"); // and back to it

    QTest::newRow("one write; the wheel, then the slider dragged down")
        << 20000 << u"wheel"_s << u"drag"_s;
    QTest::newRow("a batch a turn; Page Up, then Ctrl+End")
        << 1001 << u"page up"_s << u"ctrl+end"_s;
    QTest::newRow("one write; the slider dragged up, then the wheel")
        << 20000 << u"drag"_s << u"wheel"_s;
    QTest::newRow("a batch a turn; the slider dragged up and down")
        << 1001 << u"drag"_s << u"drag"_s;
}

// 20,000 lines of 70 characters at once (1.4 MB, well inside the log's lines): the view shows
// the last line after every append, until the user scrolls up; then it stays where the user
// put it; scrolled back to the end, it follows again.
void TestConsoleWriter::followsTheEndAfterABurst()
{
    QFETCH(int, linesPerWrite);
    QFETCH(QString, scrollUp);
    QFETCH(QString, scrollDown);
    // The console as the main window makes it.
    auto *edit = new ConsoleView;
    std::unique_ptr<QPlainTextEdit> owner(edit);
    edit->setReadOnly(true);
    edit->setUndoRedoEnabled(false);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit->setVerticalScrollBar(new QuietScrollBar(Qt::Vertical, edit));
    ConsoleWriter writer(edit);
    edit->resize(640, 300);
    edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    QScrollBar *bar = edit->verticalScrollBar();
    const auto showsLastLine = [edit] {
        QTextCursor end(edit->document());
        end.movePosition(QTextCursor::End);
        return edit->viewport()->rect().contains(edit->cursorRect(end).center());
    };
    const auto userScrolls = [&](const QString &how, bool up) {
        if (how == u"wheel") {
            // Up by three notches; down a notch at a time until the end.
            const QPoint at = edit->viewport()->rect().center();
            for (int notch = 0; up ? notch < 3 : bar->value() < bar->maximum() && notch < 1000;
                 ++notch) {
                QWheelEvent wheel(at, edit->viewport()->mapToGlobal(at), {}, {0, up ? 120 : -120},
                                  Qt::NoButton, {}, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(edit->viewport(), &wheel);
            }
        } else if (how == u"drag") {
            bar->setSliderDown(true);
            bar->setSliderPosition(up ? bar->maximum() - 200 : bar->maximum());
            bar->setSliderDown(false);
        } else if (how == u"page up") {
            QTest::keyClick(edit, Qt::Key_PageUp);
        } else {
            QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        }
        QCoreApplication::processEvents();
    };
    const QString line = QString(62, u'x') + u" %1\n"_s;
    int next = 0;
    const auto write = [&](int lines) {
        QString text;
        for (int i = 0; i < lines; ++i)
            text += line.arg(next++, 5, 10, QChar(u'0'));
        writer.write(text, kRed);
    };
    // Batches come an arrival at a time, the event loop turning in between.
    for (int written = 0; written < 20000; written += linesPerWrite) {
        write(std::min(linesPerWrite, 20000 - written));
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY(showsLastLine());
    // One more line comes after the view has shown the last.
    write(1);
    QTRY_VERIFY(showsLastLine());

    userScrolls(scrollUp, true);
    const int readingAt = bar->value();
    QVERIFY(!showsLastLine());
    for (int i = 0; i < 3; ++i) {
        write(i == 0 ? 2000 : 1);
        // The view hears of the lines (as at the end of the frame) and stays where it was.
        writer.showAppended();
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), readingAt);
        QVERIFY(!showsLastLine());
    }

    userScrolls(scrollDown, false);
    write(3000);
    QTRY_VERIFY(showsLastLine());
    write(1);
    QTRY_VERIFY(showsLastLine());
}

void TestConsoleWriter::cutsLongLines_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("maxLineLength");
    QTest::addColumn<QList<int>>("lineLengths");

    // A line without a line end arriving a piece at a time, as a flood or a hostile server
    // sends it: it becomes display lines of the bound however many pieces it came in.
    QString pattern;
    for (int i = 0; pattern.size() < 1024 * 1024; ++i)
        pattern += QString::number(i) + u' ';
    pattern.truncate(1024 * 1024);
    QStringList pieces;
    for (int at = 0; at < pattern.size(); at += 64 * 1024)
        pieces << pattern.mid(at, 64 * 1024);
    QTest::newRow("1 MiB in 64 KiB pieces")
        << pieces << ConsoleWriter::kDefaultMaxLineLength
        << QList<int>(1024 * 1024 / ConsoleWriter::kDefaultMaxLineLength,
                      ConsoleWriter::kDefaultMaxLineLength);
    QTest::newRow("a long line between short ones")
        << QStringList{u"ab\n"_s + QString(250, u'x') + u"\ncd"_s} << 100
        << QList<int>{2, 100, 100, 50, 2};
    QTest::newRow("a line of the bound stays whole")
        << QStringList{QString(100, u'x') + u"\r\n"_s, QString(100, u'y')} << 100
        << QList<int>{100, 100};
    QTest::newRow("the count goes on from write to write")
        << QStringList{QString(70, u'x'), QString(70, u'y'), QString(70, u'z') + u"\n"_s} << 100
        << QList<int>{100, 100, 10, 0};
    QTest::newRow("a full line goes on on the next line")
        << QStringList{QString(100, u'x'), u"y"_s} << 100 << QList<int>{100, 1};
}

void TestConsoleWriter::cutsLongLines()
{
    QFETCH(QStringList, pieces);
    QFETCH(int, maxLineLength);
    QFETCH(QList<int>, lineLengths);
    Log log(false, ConsoleWriter::kDefaultMaxLines, maxLineLength);
    for (const QString &piece : pieces)
        log.writer->write(piece, kRed);
    QCOMPARE(log.lineLengths(), lineLengths);
    // Nothing is lost: only line ends were added.
    QString sent = pieces.join(QString());
    sent.remove(u'\r');
    sent.remove(u'\n');
    QCOMPARE(log.text().remove(u'\n'), sent);
}

void TestConsoleWriter::dropsTheOldestLines_data()
{
    QTest::addColumn<bool>("rich");
    QTest::newRow("plain log") << false;
    QTest::newRow("rich log") << true;
}

void TestConsoleWriter::dropsTheOldestLines()
{
    QFETCH(bool, rich);
    const int maxLines = 50;
    Log log(rich, maxLines);
    int next = 0;
    auto writeLines = [&](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += u"line %1\n"_s.arg(next++);
        log.writer->write(text, kRed);
        // Each write drops only as many of the oldest lines as it adds: the log never holds
        // more than its lines, and no write pays for a large cut.
        QVERIFY(log.document->blockCount() <= maxLines);
        const QStringList lines = log.text().split(u'\n');
        QCOMPARE(lines.last(), QString());
        const int kept = int(std::min<qsizetype>(next, maxLines - 1));
        QCOMPARE(lines.size(), kept + 1);
        for (int i = 0; i < kept; ++i)
            QCOMPARE(lines.at(i), u"line %1"_s.arg(next - kept + i));
    };
    for (int i = 0; i < 300; ++i) {
        writeLines(1 + i % 3);
        if (QTest::currentTestFailed())
            return;
    }
    // A cleared log fills and trims the same way.
    if (rich)
        static_cast<QTextEdit *>(log.view.get())->clear();
    else
        static_cast<QPlainTextEdit *>(log.view.get())->clear();
    next = 0;
    for (int i = 0; i < 60; ++i) {
        writeLines(1);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestConsoleWriter::keepsTheTextReadAtTheLimit_data()
{
    QTest::addColumn<bool>("rich");
    QTest::addColumn<bool>("plainQt"); // built with QUORV_PLAIN_QT set
    QTest::addColumn<int>(
        "readAt"); // the line the user scrolls to the top of the view; -1: the end
    QTest::addColumn<QList<int>>("bursts"); // lines per write, the event loop turning between
    QTest::addColumn<int>("firstShown"); // the line then at the top; -1: the view shows the end

    // The log holds 200 lines, lines 0 to 199; the next are 200, 201, ...
    const QList<int> oneBurst{30};
    const QList<int> trickle{3, 1, 5, 2, 1, 4, 1};
    QTest::newRow("plain log, one burst") << false << false << 100 << oneBurst << 100;
    QTest::newRow("plain log, a line at a time") << false << false << 100 << trickle << 100;
    QTest::newRow("plain log, helpers off") << false << true << 100 << oneBurst << 100;
    QTest::newRow("plain log, helpers off, a line at a time")
        << false << true << 100 << trickle << 100;
    QTest::newRow("rich log") << true << false << 100 << oneBurst << 100;
    QTest::newRow("rich log, a line at a time") << true << false << 100 << trickle << 100;
    // What was read is cut: the view stays at the top of what remains.
    QTest::newRow("plain log, the lines read are cut") << false << false << 20 << oneBurst << 30;
    QTest::newRow("plain log, helpers off, the lines read are cut")
        << false << true << 20 << oneBurst << 30;
    QTest::newRow("rich log, the lines read are cut") << true << false << 20 << oneBurst << 30;
    QTest::newRow("plain log at the top") << false << false << 0 << trickle << 17;
    QTest::newRow("plain log at its end") << false << false << -1 << oneBurst << -1;
    QTest::newRow("plain log at its end, helpers off") << false << true << -1 << oneBurst << -1;
    QTest::newRow("rich log at its end") << true << false << -1 << oneBurst << -1;
}

// A log at its largest count of lines, the user scrolled up to read: as lines come and the
// oldest are cut, the text read stays in place (the scroll value moves up by what was cut);
// at the end, the view follows the newest line. Every fourth line wraps over several display
// lines, which a plain log counts in its scroll value.
void TestConsoleWriter::keepsTheTextReadAtTheLimit()
{
    QFETCH(bool, rich);
    QFETCH(bool, plainQt);
    QFETCH(int, readAt);
    QFETCH(QList<int>, bursts);
    QFETCH(int, firstShown);
    if (plainQt)
        qputenv("QUORV_PLAIN_QT", "1");
    const int maxLines = 201; // 200 lines and the empty one after the last line end
    Log log(rich, maxLines);
    qunsetenv("QUORV_PLAIN_QT");
    log.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(log.view.get()));
    QScrollBar *bar = log.view->verticalScrollBar();
    const auto textCursorAt = [&](QPoint at) {
        return rich ? static_cast<QTextEdit *>(log.view.get())->cursorForPosition(at)
                    : static_cast<QPlainTextEdit *>(log.view.get())->cursorForPosition(at);
    };
    const auto rectOf = [&](const QTextCursor &cursor) {
        return rich ? static_cast<QTextEdit *>(log.view.get())->cursorRect(cursor)
                    : static_cast<QPlainTextEdit *>(log.view.get())->cursorRect(cursor);
    };
    // The line at the top of the view, and how far down its first display line stands.
    const auto topLine = [&] {
        QTextCursor top = textCursorAt(QPoint(1, 1));
        top.movePosition(QTextCursor::StartOfBlock);
        return std::pair(top.block().text().section(u' ', 0, 1), rectOf(top).top());
    };
    const auto showsLastLine = [&] {
        QTextCursor end(log.document);
        end.movePosition(QTextCursor::End);
        end.movePosition(QTextCursor::PreviousBlock);
        return log.view->viewport()->rect().contains(rectOf(end).center());
    };
    int next = 0;
    const auto write = [&](int lines) {
        QString text;
        for (int i = 0; i < lines; ++i, ++next)
            text += u"line %1 %2\n"_s.arg(next).arg(next % 4 ? QString() : QString(120, u'w'));
        log.writer->write(text, kRed);
    };
    write(200);
    QTRY_VERIFY(showsLastLine());
    if (readAt >= 0) {
        // The user scrolls up, here by dragging the slider, until the line is at the top.
        bar->setSliderDown(true);
        for (int value = bar->value(); value >= 0 && topLine().first != u"line %1"_s.arg(readAt);
             --value)
            bar->setSliderPosition(value);
        bar->setSliderDown(false);
        QCOMPARE(topLine().first, u"line %1"_s.arg(readAt));
    }
    const auto before = topLine();
    for (int lines : bursts) {
        write(lines);
        QCoreApplication::processEvents();
    }
    // Once the view has heard of it all (as at the end of the frame).
    log.writer->showAppended();
    QCoreApplication::processEvents();
    QCOMPARE(log.document->begin().text().section(u' ', 0, 1),
             u"line %1"_s.arg(next - (maxLines - 1)));
    // The window shows what a fresh paint of the log shows, once its repaint is through.
    const auto shownAsPainted = [&] {
        const QImage shown = log.view->screen()->grabWindow(log.view->winId()).toImage();
        return shown == log.view->grab().toImage().convertToFormat(shown.format());
    };
    QTRY_VERIFY(shownAsPainted());
    if (firstShown < 0) {
        QVERIFY(showsLastLine());
        QCOMPARE(bar->value(), bar->maximum());
        return;
    }
    QVERIFY(!showsLastLine());
    QCOMPARE(topLine().first, u"line %1"_s.arg(firstShown));
    if (firstShown == readAt)
        QCOMPARE(topLine().second, before.second);
    else
        QCOMPARE(bar->value(), 0);
    // The view still stays where the user left it.
    write(1);
    log.writer->showAppended();
    QCoreApplication::processEvents();
    QVERIFY(!showsLastLine());
}

// Sums the pixels of the paint events a widget receives.
class PaintedArea : public QObject
{
public:
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return false;
    }
};

void TestConsoleWriter::showsWhatItAppended_data()
{
    QTest::addColumn<bool>("rich");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("scrolledTo"); // -1: at the end
    QTest::addColumn<bool>("partly"); // the append repaints less than half the view
    QTest::addColumn<bool>("plainQt"); // built with QUORV_PLAIN_QT set

    QTest::newRow("plain log at its end") << false << 1000 << -1 << true << false;
    QTest::newRow("plain log scrolled back") << false << 1000 << 5 << true << false;
    // Every line moves up: the whole view is painted again.
    QTest::newRow("plain log dropping its oldest lines") << false << 40 << -1 << false << false;
    QTest::newRow("rich log at its end") << true << 1000 << -1 << false << false;
    // Nothing held: the layout tells the view of each append itself.
    QTest::newRow("plain log at its end, helpers off") << false << 1000 << -1 << false << true;
    QTest::newRow("plain log scrolled back, helpers off") << false << 1000 << 5 << false << true;
}

// After lines are appended, the window shows what a fresh paint of the log shows; a plain log
// repaints only the lines that came and the strip its scroll uncovers.
void TestConsoleWriter::showsWhatItAppended()
{
    QFETCH(bool, rich);
    QFETCH(int, maxLines);
    QFETCH(int, scrolledTo);
    QFETCH(bool, partly);
    QFETCH(bool, plainQt);
    if (plainQt)
        qputenv("QUORV_PLAIN_QT", "1");
    Log log(rich, maxLines);
    qunsetenv("QUORV_PLAIN_QT");
    log.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(log.view.get()));
    for (int i = 0; i < 60; ++i)
        log.writer->write(u"line %1 of the log\n"_s.arg(i), i % 2 ? kRed : kBlue);
    log.writer->showAppended();
    if (scrolledTo >= 0)
        log.view->verticalScrollBar()->setSliderPosition(scrolledTo);
    QCoreApplication::processEvents();

    PaintedArea painted;
    log.view->viewport()->installEventFilter(&painted);
    log.writer->write(u"new one\nnew two\nnew three, "_s, kRed);
    log.writer->write(u"in blue\n"_s, kBlue, true);
    QTRY_VERIFY(painted.pixels > 0 || scrolledTo >= 0);
    QCoreApplication::processEvents();

    if (partly) {
        const QSize viewport = log.view->viewport()->size();
        const qint64 whole = qint64(viewport.width()) * viewport.height();
        QVERIFY2(painted.pixels < whole / 2,
                 qPrintable(u"%1 of %2 pixels"_s.arg(painted.pixels).arg(whole)));
    }
    const QImage shown = log.view->screen()->grabWindow(log.view->winId()).toImage();
    const QImage fresh = log.view->grab().toImage().convertToFormat(shown.format());
    QCOMPARE(shown, fresh);
}

void TestConsoleWriter::outlivesItsView()
{
    auto *edit = new ConsoleView;
    ConsoleWriter writer(edit);
    writer.begin();
    writer.write(u"held"_s, kRed);
    delete edit;
    writer.end();
    writer.write(u"more"_s, kRed);
}

QTEST_MAIN(TestConsoleWriter)
#include "tst_consolewriter.moc"
