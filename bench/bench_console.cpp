// Appends to a shown console through its writer and prints what one append costs: pieces of one
// long line without a line end, and a flood of lines into a full console that must drop its
// oldest lines at every append.
#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextStream>

#include "widgets/consoleview.h"
#include "widgets/consolewriter.h"

using namespace Qt::StringLiterals;

namespace {

// Milliseconds of the slowest and of the mean append over the given range.
struct Figures
{
    double first = 0;
    double last = 0;
    double slowest = 0;
};

Figures measure(const QList<qint64> &nanos, qsizetype window)
{
    auto mean = [&](qsizetype from) {
        qint64 sum = 0;
        for (qsizetype i = from; i < from + window; ++i)
            sum += nanos.at(i);
        return double(sum) / double(window) / 1e6;
    };
    return {mean(0), mean(nanos.size() - window),
            double(*std::max_element(nanos.begin(), nanos.end())) / 1e6};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    {
        ConsoleView view;
        view.resize(800, 600);
        view.show();
        ConsoleWriter writer(&view);
        const QString piece(64 * 1024, u'x');
        QList<qint64> nanos;
        for (int i = 0; i < 160; ++i) { // 10 MiB
            QElapsedTimer t;
            t.start();
            writer.write(piece, Qt::white);
            QCoreApplication::processEvents();
            nanos << t.nsecsElapsed();
        }
        const Figures f = measure(nanos, 16);
        out << "one 10 MiB line in 64 KiB pieces\n"
            << "  first 16 pieces: " << f.first << " ms each\n"
            << "  last 16 pieces: " << f.last << " ms each\n"
            << "  slowest piece: " << f.slowest << " ms\n";
    }
    // The reader either follows the end or has scrolled up to read, where the view stays on the
    // same text while the oldest lines are cut.
    for (const bool scrolledUp : {false, true}) {
        ConsoleView view;
        view.resize(800, 600);
        view.show();
        ConsoleWriter writer(&view);
        QList<qint64> nanos;
        const int lines = ConsoleWriter::kDefaultMaxLines * 3;
        for (int i = 0; i < lines; i += 20) {
            QString text;
            for (int j = i; j < i + 20; ++j)
                text += u"line %1 of random chatter from a flooding server\n"_s.arg(j);
            QElapsedTimer t;
            t.start();
            writer.write(text, Qt::white);
            QCoreApplication::processEvents();
            nanos << t.nsecsElapsed();
            if (scrolledUp && i == 1000) {
                QScrollBar *bar = view.verticalScrollBar();
                bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            }
        }
        const Figures f = measure(nanos, 500);
        out << lines << " lines, 20 per append, into a console of "
            << ConsoleWriter::kDefaultMaxLines << " lines"
            << (scrolledUp ? ", the reader scrolled up" : ", following the end") << "\n"
            << "  first 10,000 lines: " << f.first << " ms per append\n"
            << "  last 10,000 lines (full, trimming): " << f.last << " ms per append\n"
            << "  slowest append: " << f.slowest << " ms\n";
    }
    return 0;
}
