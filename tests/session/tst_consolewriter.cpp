/*
 * Checks ConsoleWriter, which appends coloured, optionally bold text to a read-only QPlainTextEdit
 * or QTextEdit. Log builds either kind of view and hands it to a writer with a line limit. It
 * reads back both the plain text and the runs of equal colour and weight, so each case can compare
 * what was written with how it was formatted. The cases cover line-end handling, appending at the
 * end whatever the user has selected, gathering writes between begin and end, scrolling that
 * follows only a view already at the bottom, dropping old lines, and a writer that outlives its
 * view.
 */
#include <memory>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "session/consolewriter.h"

using namespace Qt::StringLiterals;

namespace {

// One write: its text, colour and weight.
struct Write
{
    QString text;
    QColor color;
    // Defaults to normal weight, so rows can leave it out.
    bool bold = false;
};

// A run of equal format as found in the document.
struct Run
{
    QString text;
    QColor color;
    bool bold = false;
    // Defaulted equality lets QCOMPARE match whole lists of runs.
    bool operator==(const Run &) const = default;
};

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// A plain or rich read-only log with a writer over it.
struct Log
{
    explicit Log(bool rich, int maxLines = ConsoleWriter::kDefaultMaxLines)
    {
        // Both branches build the same kind of writer. view takes ownership of the edit, and
        // document is only borrowed from it.
        if (rich) {
            auto *edit = new QTextEdit;
            edit->setReadOnly(true);
            view.reset(edit);
            document = edit->document();
            writer = std::make_unique<ConsoleWriter>(edit, maxLines);
        } else {
            auto *edit = new QPlainTextEdit;
            edit->setReadOnly(true);
            view.reset(edit);
            document = edit->document();
            writer = std::make_unique<ConsoleWriter>(edit, maxLines);
        }
        view->resize(300, 200);
    }
    QString text() const { return document->toPlainText(); }
    // The runs of equal format; a line end belongs to the run before it.
    QList<Run> runs() const
    {
        QList<Run> found;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // Each block after the first begins with the line end that separates it from the block
            // before, and that line end is added to the last run. If the first block was empty, an
            // empty default run is created to carry it.
            if (block != document->begin()) {
                if (found.isEmpty())
                    found.append(Run{});
                found.last().text += u'\n';
            }
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const Run run{it.fragment().text(), format.foreground().color(),
                              format.fontWeight() == QFont::Bold};
                // Neighbouring fragments are merged when colour and weight agree, because the
                // document may split one format into several fragments.
                if (!found.isEmpty() && found.last().color == run.color
                    && found.last().bold == run.bold)
                    found.last().text += run.text;
                else
                    found.append(run);
            }
        }
        return found;
    }

    // view is declared before writer, so the writer is destroyed first, while its view still
    // exists.
    std::unique_ptr<QAbstractScrollArea> view;
    QTextDocument *document = nullptr;
    std::unique_ptr<ConsoleWriter> writer;
};

} // namespace

// Registering these list types lets them serve as QTest data columns.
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
    void dropsTheOldestLines();
    void outlivesItsView();
};

void TestConsoleWriter::writes_data()
{
    QTest::addColumn<QList<Write>>("writes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Run>>("runs");

    QTest::newRow("CR LF ends a line") << QList<Write>{{u"one\r\ntwo"_s, kRed}} << u"one\ntwo"_s
                                       << QList<Run>{{u"one\ntwo"_s, kRed}};
    // LF followed by CR counts as one line end: "one\n\rtwo\n\r" becomes "one\ntwo\n", two line
    // ends rather than four.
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
    // Following runs(), the line break before "date" belongs to the red run, giving {"fics% \n",
    // red} and then {"date", blue}.
    QTest::newRow("text continues the last line")
        << QList<Write>{{u"fics% "_s, kRed}, {u"\r\ndate"_s, kBlue}} << u"fics% \ndate"_s
        << QList<Run>{{u"fics% \n"_s, kRed}, {u"date"_s, kBlue}};
    // Empty writes add no fragments, so the red writes on either side leave no run behind.
    QTest::newRow("empty writes leave nothing")
        << QList<Write>{{QString(), kRed}, {u"x"_s, kBlue}, {QString(), kRed}} << u"x"_s
        << QList<Run>{{u"x"_s, kBlue}};
}

void TestConsoleWriter::writes()
{
    QFETCH(QList<Write>, writes);
    QFETCH(QString, text);
    QFETCH(QList<Run>, runs);
    // Every row must give the same text and the same runs in both kinds of view.
    for (bool rich : {false, true}) {
        Log log(rich);
        for (const Write &w : writes)
            log.writer->write(w.text, w.color, w.bold);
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
    // The write must go to the end of the document rather than replace the selected "first", and
    // the view's own cursor keeps its selection afterwards.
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
    // One contentsChanged for three writes shows that the gathered text was inserted as a single
    // edit at the outer end.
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
    // A hundred lines overflow the 200-pixel-high view, so the scrollbar gets a range and must sit
    // at its maximum.
    for (int i = 0; i < 100; ++i)
        log.writer->write(u"line %1\n"_s.arg(i), kRed);
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    // Scrolled back, the user stays where they read.
    bar->setValue(10);
    log.writer->write(u"more\nand more\n"_s, kRed);
    // With the bar at 10, new text leaves it there. Only a bar at its maximum follows new lines.
    QCOMPARE(bar->value(), 10);
    bar->setValue(bar->maximum());
    log.writer->write(u"last\n"_s, kRed);
    QCOMPARE(bar->value(), bar->maximum());
}

void TestConsoleWriter::dropsTheOldestLines()
{
    const int maxLines = 50;
    Log log(false, maxLines);
    for (int i = 0; i < 1000; ++i) {
        log.writer->write(u"line %1\n"_s.arg(i), kRed);
        // Dropping old lines may lag behind, but the block count must never pass 50 + 5 + 1 = 56:
        // the line limit, a tenth more, and the empty last block.
        QVERIFY(log.document->blockCount() <= maxLines + maxLines / 10 + 1);
    }
    const QStringList lines = log.text().split(u'\n');
    // Every write ends in a newline, so the last element of the split is empty and the one before
    // it is the newest line.
    QCOMPARE(lines.at(lines.size() - 2), u"line 999"_s);
    QVERIFY(lines.size() >= maxLines);
    // What stays is the newest lines, in order.
    const int first = lines.first().mid(5).toInt();
    for (int i = 0; i + 1 < lines.size(); ++i)
        QCOMPARE(lines.at(i), u"line %1"_s.arg(first + i));
}

void TestConsoleWriter::outlivesItsView()
{
    auto *edit = new QPlainTextEdit;
    // The view is deleted while a batch is still open, so end and the later write must not touch
    // it. The test passes if nothing crashes.
    ConsoleWriter writer(edit);
    writer.begin();
    writer.write(u"held"_s, kRed);
    delete edit;
    writer.end();
    writer.write(u"more"_s, kRed);
}

QTEST_MAIN(TestConsoleWriter)
#include "tst_consolewriter.moc"
