// Server text at a trickle and in a burst, through the real main window and board windows on the
// offscreen platform, with the event loop running so that everything is painted as it would be
// on screen.
//
//   bench_trickle [lines]      runs every figure below, each in a process of its own (a
//                              burst, a floor and a paced run taking turns, three times), and
//                              prints a summary
//                              (lines: the size of the workload, 12000 when not given)
//   bench_trickle burst N      the workload as fast as the client takes it: whole messages
//                              gathered into reads of up to 16 KB, one after the other
//   bench_trickle paced N      the workload at 500 lines a second, one message (a few lines
//                              with the prompt) per arrival
//   bench_trickle floor N      the paced run's own cost: the same timer wake-ups at the same
//                              times, with the client window open but given no text
//   bench_trickle idle N       after the workload, 30 s without traffic, connected, six board
//                              windows: CPU time, event-loop wake-ups and the timers behind them
//   bench_trickle memory N     the workload on twelve boards: memory before and after, the
//                              peak with and without the bench's own copy of the workload,
//                              and where it goes (mapped files, backing stores, the rest)
//   bench_trickle bare N       for comparison, Qt's own start-up: the application and one
//                              empty window shown, nothing of the client made
//   bench_trickle quiet N      connected, one board observing a game whose clocks stand,
//                              nothing arriving, 30 s: wake-ups a second (the event loop's and
//                              every thread's context switches), the timers behind them, paints
//   bench_trickle ticking N    twelve boards observing games whose clocks run, nothing
//                              arriving, 10 s: the same figures
//   bench_trickle boards N     what a board window costs: eleven idle boards opened beside the
//                              main window's, memory per board (resident, heap, shared)
//
// The platform is offscreen unless QT_QPA_PLATFORM names another (xcb under Xvfb gives the
// figures of a real display: its connection's thread, its backing stores in shared memory).
//
// The workload: board lines of six games at once (twelve for the memory figure), a tell,
// channel line, kibitz or notification before every third board line, the answer to "moves"
// after each new game, and every message followed by the prompt. At its end each game's last
// board line and its end arrive together, so that no clock ticks after the last position.
// CPU time is that of the whole process (all threads) from the first arrival until 4.5 s after
// the last, so that work the text leaves for timers counts in both kinds of run.
// Every run checks what is shown at the end: the chatter lines in the console in order, on each
// board the final position, the clocks and the move list, and that every window shows what
// painting it afresh gives (no repaint left out); and prints a digest of it all
// (console text, board pictures, clocks, move lists), which must be the same for every run.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMap>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include "bench/benchclient.h"
#include "bench/workload.h"
#include "board/frmchessboard.h"
#include "board/logic/pieces.h"
#include "tests/support/gamelines.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double kPacedLinesPerSecond = 500;
constexpr int kBurstReadBytes = 16 * 1024;
constexpr int kIdleSeconds = 30;
// Work the text leaves for later (a board laid out clean 4 s after its game began, a layout
// 1 s after a resize) counts for the run: both kinds of run wait this long after the last line.
constexpr int kSettleMs = 4500;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// CPU time of the whole process (every thread), in seconds.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A field in KiB of a file of /proc/self that lists "Field: value kB" lines.
qint64 procKiB(const char *file, const char *field)
{
    QFile status(u"/proc/self/"_s + QLatin1StringView(file));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
qint64 statusKiB(const char *field)
{
    return procKiB("status", field);
}

double mib(qint64 kib)
{
    return double(kib) / 1024;
}

// The end of one game as the workload leaves it.
struct FinalGame
{
    int number = 0;
    QString board; // a1 first, as a board keeps it
    int whiteClock = 0;
    int blackClock = 0;
    QStringList moves; // algebraic texts in order, White's first
};

struct Workload
{
    QList<QByteArray> arrivals; // one server message and the prompt each
    QList<int> lines; // server lines of each arrival
    // A read of the burst ends after this arrival: a game's start, as the server answers the
    // client's request for its moves only after it came, and a game's end, as a new game on
    // its board starts only later.
    QList<bool> endsRead;
    int totalLines = 0;
    QStringList chatter; // in the order sent
    QList<FinalGame> finals;
};

QStringList fields(const QString &line)
{
    return line.trimmed().split(u' ', Qt::SkipEmptyParts);
}

Workload buildWorkload(int targetLines, int games)
{
    Workload w;
    workload::RandomGames random(1, games);
    QList<FinalGame> current(games);
    auto arrive = [&w](const QString &message, bool endsRead = false) {
        w.arrivals << (u"\n\r"_s + message + u"fics% "_s).toLatin1();
        w.endsRead << endsRead;
        const int n = int(message.count(u'\n')) + 1;
        w.lines << n;
        w.totalLines += n;
    };
    // Takes a board line into the record of its slot; a game's first position starts a record.
    auto take = [&current](int slot, const QString &line) {
        const QStringList f = fields(line);
        FinalGame &game = current[slot];
        if (f.value(27) == u"none") {
            game = FinalGame{};
            game.number = f.value(16).toInt();
        } else {
            game.moves << f.value(29);
        }
        game.board.clear();
        for (int field = 8; field >= 1; --field)
            game.board += f.value(field); // rank 8 comes first in the line
        game.whiteClock = f.value(24).toInt();
        game.blackClock = f.value(25).toInt();
    };
    auto nextOf = [&](int slot, bool deliver) {
        const QString next = random.next(slot);
        if (!next.startsWith(u"<12>")) {
            arrive(next + u"\n\r"_s, true);
            return QString();
        }
        take(slot, next);
        if (fields(next).value(27) == u"none") {
            arrive(next, true);
            arrive(workload::moveList(current[slot].number));
            return QString();
        }
        if (deliver)
            arrive(next);
        return next;
    };
    for (int i = 0; w.totalLines < targetLines; ++i) {
        if (i % 3 == 0) {
            w.chatter << workload::chatter(i);
            arrive(w.chatter.last() + u"\n\r"_s);
        }
        nextOf(i % games, true);
    }
    // Each game's last move and its end in one message.
    for (int slot = 0; slot < games; ++slot) {
        QString last;
        while (last.isEmpty())
            last = nextOf(slot, false);
        arrive(last
               + u"{Game %1 (GuestAAAA vs. GuestBBBB) Game aborted} *\n\r"_s.arg(
                   current[slot].number));
        w.finals << current[slot];
    }
    return w;
}

// Counts what the event loop does: wake-ups, timer events by the timer's owner, paints and the
// pixels they cover by widget class and name, and update requests. Events are tallied by class
// and name as found and turned into readable names only when asked, so that counting costs the
// run little.
struct Tally
{
    int count = 0;
    qint64 pixels = 0;
};

class EventCounter : public QObject
{
public:
    EventCounter()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this,
                [this] { ++wakeUps; });
        qApp->installEventFilter(this);
    }
    void reset()
    {
        wakeUps = 0;
        m_timers.clear();
        m_paints.clear();
        updateRequests = 0;
    }

    int wakeUps = 0;
    int updateRequests = 0;

    // Timer events by the timer's class and owner's name.
    QMap<QString, int> timers() const
    {
        QMap<QString, int> named;
        for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it)
            named[QString::fromLatin1(it.key().cls->className()) + u' ' + it.key().name] +=
                it.value().count;
        return named;
    }
    // Paints and pixels by the widget's class and name; a plain QWidget is named by its
    // parent's class (most are the viewports of scroll areas).
    QMap<QString, Tally> paints() const
    {
        QMap<QString, Tally> named;
        for (auto it = m_paints.cbegin(); it != m_paints.cend(); ++it) {
            QString name = QString::fromLatin1(it.key().cls->className());
            if (it.key().parentCls)
                name += u" in "_s + QString::fromLatin1(it.key().parentCls->className());
            else if (!it.key().name.isEmpty())
                name += u' ' + it.key().name;
            named[name].count += it.value().count;
            named[name].pixels += it.value().pixels;
        }
        return named;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Timer: {
            const QObject *owner =
                watched->objectName().isEmpty() && watched->parent() ? watched->parent() : watched;
            ++m_timers[{watched->metaObject(), nullptr, owner->objectName()}].count;
            break;
        }
        case QEvent::Paint: {
            const QMetaObject *cls = watched->metaObject();
            const bool plain = cls == &QWidget::staticMetaObject && watched->parent();
            Tally &tally = m_paints[{cls, plain ? watched->parent()->metaObject() : nullptr,
                                     plain ? QString() : watched->objectName()}];
            ++tally.count;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                tally.pixels += qint64(r.width()) * r.height();
            break;
        }
        case QEvent::UpdateRequest:
            ++updateRequests;
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Key
    {
        const QMetaObject *cls = nullptr;
        const QMetaObject *parentCls = nullptr;
        QString name;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.cls, k.parentCls, k.name);
        }
    };
    QHash<Key, Tally> m_timers;
    QHash<Key, Tally> m_paints;
};

// Plays the arrivals into the client: at the paced rate one message at its time, else as many
// whole messages as fit one read, each read on its own turn of the event loop.
void play(BenchClient &client, const Workload &w, bool paced, bool toClient = true)
{
    fakes::Socket &socket = client.socket();
    QEventLoop loop;
    QElapsedTimer clock;
    QTimer next;
    next.setSingleShot(true);
    next.setTimerType(Qt::PreciseTimer);
    qsizetype index = 0;
    qint64 linesSent = 0;
    auto deliver = [&] {
        if (paced) {
            const qint64 now = clock.elapsed();
            while (index < w.arrivals.size()
                   && double(linesSent) * 1000 / kPacedLinesPerSecond <= double(now)) {
                if (toClient)
                    socket.serverSends(w.arrivals.at(index));
                linesSent += w.lines.at(index++);
            }
        } else {
            QByteArray read;
            while (index < w.arrivals.size()
                   && (read.isEmpty()
                       || read.size() + w.arrivals.at(index).size() <= kBurstReadBytes)) {
                read += w.arrivals.at(index);
                if (w.endsRead.at(index++))
                    break;
            }
            socket.serverSends(read);
        }
        socket.sent.clear();
        if (index >= w.arrivals.size()) {
            // What the last read asked to be painted is painted before the run ends.
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            return;
        }
        const double due = double(linesSent) * 1000 / kPacedLinesPerSecond;
        next.start(paced ? std::max(0, int(due - double(clock.elapsed()))) : 0);
    };
    QObject::connect(&next, &QTimer::timeout, &loop, deliver);
    clock.start();
    next.start(0);
    loop.exec();
    QCoreApplication::sendPostedEvents();
}

// Runs the event loop for ms milliseconds.
void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString moveText(const MoveGrid &grid, int row, int col)
{
    return grid.text(row, col);
}

// Checks what the windows show against the workload; returns the faults found and adds what is
// shown to the digest.
QStringList checkEndState(BenchClient &client, const Workload &w, QCryptographicHash &digest)
{
    QStringList faults;
    const QString console = client.window.txtOutput->toPlainText();
    digest.addData(console.toUtf8());
    qsizetype at = 0;
    int missing = 0;
    for (const QString &line : w.chatter) {
        const qsizetype found = console.indexOf(line + u'\n', at);
        if (found < 0) {
            ++missing;
            continue;
        }
        at = found + line.size();
    }
    if (missing > 0)
        faults << u"%1 of %2 chatter lines missing or out of order in the console"_s.arg(missing)
                      .arg(w.chatter.size());

    const QList<frmChessBoard *> boards = client.mod.windowsOf<frmChessBoard>();
    if (boards.size() != w.finals.size()) {
        QStringList shown;
        for (const frmChessBoard *b : boards)
            shown << QString::number(b->xGameNum());
        faults << u"%1 board windows for %2 games (games %3)"_s.arg(boards.size())
                      .arg(w.finals.size())
                      .arg(shown.join(u' '));
    }
    for (const FinalGame &game : w.finals) {
        frmChessBoard *board = nullptr;
        for (frmChessBoard *b : boards) {
            if (b->xGameNum() == game.number)
                board = b;
        }
        const QString name = u"game %1: "_s.arg(game.number);
        if (!board) {
            faults << name + u"no board shows it"_s;
            continue;
        }
        QString shown;
        for (int sq = 0; sq < 64; ++sq)
            shown += pieces::toLetter(board->boardState().pieceAt(sq));
        if (shown != game.board)
            faults << name + u"position %1, expected %2"_s.arg(shown, game.board);
        const QStringList clocks{board->lblTime[0]->text(), board->lblTime[1]->text()};
        const QStringList expected{frmChessBoard::zTimeFix(game.whiteClock) + u' ',
                                   frmChessBoard::zTimeFix(game.blackClock) + u' '};
        if (clocks != expected)
            faults << name
                          + u"clocks \"%1\", expected \"%2\""_s.arg(clocks.join(u'|'),
                                                                    expected.join(u'|'));
        QStringList listed;
        for (int row = 1; row <= MoveGridCells::kRows - 1; ++row) {
            for (int col = 1; col <= 2; ++col) {
                const QString text = moveText(*board->grdMoves, row, col);
                if (!text.isEmpty())
                    listed << text;
            }
        }
        if (listed != game.moves)
            faults << name
                          + u"move list of %1 moves differs from the %2 played"_s.arg(listed.size())
                                .arg(game.moves.size());
        const QImage picture = board->picChess->image();
        digest.addData(QByteArrayView(reinterpret_cast<const char *>(picture.constBits()),
                                      picture.sizeInBytes()));
        digest.addData((shown + clocks.join(u'|') + listed.join(u' ')).toUtf8());
    }
    // What each window shows is what painting it afresh gives: no repaint was left out. Only
    // offscreen, where each window has a screen of its own: on a display the boards overlap.
    if (QGuiApplication::platformName() != u"offscreen")
        return faults;
    QList<QWidget *> windows{&client.window};
    for (frmChessBoard *b : boards)
        windows << b;
    for (QWidget *window : windows) {
        QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        QImage fresh = window->grab().toImage().convertToFormat(shown.format());
        // The focused field's text cursor blinks on its own time: its field is left out.
        if (QWidget *focus = QApplication::focusWidget(); focus && focus->window() == window) {
            const QRect field(focus->mapTo(window, QPoint(0, 0)), focus->size());
            for (QImage *image : {&shown, &fresh}) {
                QPainter painter(image);
                painter.fillRect(field, Qt::black);
            }
        }
        if (shown != fresh) {
            // Where: the bounds of the pixels that differ, and the widget at their middle.
            QRect differs;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != fresh.pixel(x, y))
                        differs |= QRect(x, y, 1, 1);
            const QWidget *there = window->childAt(differs.center());
            faults << window->windowTitle()
                          + u": shown differs from a fresh paint at %1,%2 %3x%4 (%5 %6)"_s
                                .arg(differs.x())
                                .arg(differs.y())
                                .arg(differs.width())
                                .arg(differs.height())
                                .arg(QString::fromLatin1(there ? there->metaObject()->className()
                                                               : "-"))
                                .arg(there ? there->objectName() : QString());
        }
    }
    return faults;
}

void printEventCounts(const EventCounter &events, const QString &prefix = {})
{
    out() << prefix << "wake-ups: " << events.wakeUps << "\n";
    const QMap<QString, int> timers = events.timers();
    for (auto it = timers.cbegin(); it != timers.cend(); ++it)
        out() << prefix << "timer: " << it.key() << " = " << it.value() << "\n";
    int paints = 0;
    const QMap<QString, Tally> painted = events.paints();
    for (auto it = painted.cbegin(); it != painted.cend(); ++it) {
        out() << prefix << "paint: " << it.key() << " = " << it.value().count << ", "
              << it.value().pixels << " pixels\n";
        paints += it.value().count;
    }
    out() << prefix << "paints: " << paints << "\n"
          << prefix << "update requests: " << events.updateRequests << "\n";
}

// The pixels a window's backing store holds (what the window shows), in MiB.
double backingStoreMiB(const QWidget *window)
{
    const QSize size = window->size() * window->devicePixelRatio();
    return double(size.width()) * size.height() * 4 / 1048576;
}

// Context switches of every thread of the process so far: each voluntary one is a thread going
// to sleep, so their count is the process's wake-ups. By thread name.
QMap<QString, qint64> contextSwitches()
{
    QMap<QString, qint64> byThread;
    const QDir tasks(u"/proc/self/task"_s);
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task) + u"/status"_s);
        if (!status.open(QIODevice::ReadOnly))
            continue;
        QString name;
        qint64 switches = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                name = QString::fromLatin1(line.mid(5).trimmed());
            else if (line.startsWith("voluntary_ctxt_switches:"))
                switches = line.mid(24).trimmed().toLongLong();
        }
        byThread[name] += switches;
    }
    return byThread;
}

// Nothing arriving for a while, connected: one board whose observed game's clocks stand
// ("quiet"), or twelve whose clocks run ("ticking"). Wake-ups a second of the event loop and of
// every thread, the timers and paints behind them, CPU time.
int runQuiet(const QString &mode)
{
    const bool ticking = mode == u"ticking";
    const int seconds = ticking ? 10 : kIdleSeconds;
    BenchClient client;
    fakes::Socket &socket = client.socket();
    QList<GameLines> games;
    for (int i = 0; i < (ticking ? 12 : 1); ++i)
        games << GameLines(200 + i, 0, 5);
    auto arrive = [&socket](const QString &text) {
        socket.serverSends((u"\n\r"_s + text + u"fics% "_s).toLatin1());
    };
    for (GameLines &g : games) {
        QString lines = g.start(); // the first position's clock stands
        if (ticking)
            lines += g.play(u"e2e4"_s, u"e4"_s);
        arrive(lines);
        // The server answers the new game's request for its moves.
        for (const QString &command : std::exchange(socket.sent, {})) {
            if (command.startsWith(u"moves "))
                arrive(workload::moveList(command.mid(6).toInt()));
        }
    }
    socket.sent.clear();
    // A new game's board rests 4 s before it is laid out clean.
    idleFor(kSettleMs + 500);
    EventCounter events;
    const QMap<QString, qint64> switches0 = contextSwitches();
    const double cpu0 = cpuSeconds();
    idleFor(seconds * 1000);
    const double cpu = cpuSeconds() - cpu0;
    const QMap<QString, qint64> switches1 = contextSwitches();
    qint64 allSwitches = 0;
    QStringList threads;
    for (auto it = switches1.cbegin(); it != switches1.cend(); ++it) {
        const qint64 n = it.value() - switches0.value(it.key());
        allSwitches += n;
        threads << u"%1 %2"_s.arg(it.key()).arg(n);
    }
    const qsizetype boards = client.mod.windowsOf<frmChessBoard>().size();
    out() << "mode: " << mode << "\n"
          << "platform: " << QGuiApplication::platformName() << "\n"
          << "boards: " << boards << "\n"
          << "seconds: " << seconds << "\n"
          << "cpu ms: " << cpu * 1000 << "\n"
          << "event loop wake-ups a second: " << double(events.wakeUps) / seconds << "\n"
          << "thread wake-ups a second: " << double(allSwitches) / seconds << "\n"
          << "thread wake-ups: " << threads.join(u", "_s) << "\n"
          << "peak rss MiB: " << mib(statusKiB("VmHWM")) << "\n";
    printEventCounts(events);
    out().flush();
    return 0;
}

// What a board window costs: the main window, then eleven more boards, idle, shown. Resident
// memory, heap and shared memory (the backing stores on xcb) per board.
int runBoards()
{
    BenchClient client;
    idleFor(1500);
    auto heapKiB = [] {
        return qint64(mallinfo2().uordblks) / 1024;
    };
    const qint64 rss0 = statusKiB("VmRSS");
    const qint64 heap0 = heapKiB();
    const qint64 shm0 = statusKiB("RssShmem");
    const qint64 files0 = statusKiB("RssFile");
    const qsizetype boards0 = client.mod.windowsOf<frmChessBoard>().size();
    while (client.mod.windowsOf<frmChessBoard>().size() < 12)
        client.mod.zNewBoard();
    idleFor(2500); // laid out and painted
    const double n = double(client.mod.windowsOf<frmChessBoard>().size() - boards0);
    const frmChessBoard *board = client.mod.windowsOf<frmChessBoard>().constLast();
    out() << "mode: boards\n"
          << "platform: " << QGuiApplication::platformName() << "\n"
          << "rss with the main window MiB: " << mib(rss0) << "\n"
          << "rss with 12 boards MiB: " << mib(statusKiB("VmRSS")) << "\n"
          << "per board window MiB: " << mib(statusKiB("VmRSS") - rss0) / n << "\n"
          << "per board heap MiB: " << mib(heapKiB() - heap0) / n << "\n"
          << "per board shared memory MiB: " << mib(statusKiB("RssShmem") - shm0) / n << "\n"
          << "per board mapped files MiB: " << mib(statusKiB("RssFile") - files0) / n << "\n"
          << "board window backing store MiB: " << backingStoreMiB(board) << "\n"
          << "board window size: " << board->width() << "x" << board->height() << "\n";
    out().flush();
    return 0;
}

// The memory of Qt with one empty window and nothing of the client.
int runBare()
{
    const qint64 startKiB = statusKiB("VmRSS");
    QWidget window;
    window.resize(800, 600);
    window.show();
    idleFor(500);
    out() << "rss at start MiB: " << mib(startKiB) << "\n"
          << "rss with an empty window MiB: " << mib(statusKiB("VmRSS")) << "\n"
          << "peak rss MiB: " << mib(statusKiB("VmHWM")) << "\n"
          << "mapped files MiB: " << mib(statusKiB("RssFile")) << "\n"
          << "backing stores MiB: " << backingStoreMiB(&window) << "\n";
    out().flush();
    return 0;
}

// What the process holds after the workload, and where it goes. Read before the end state is
// checked: the checks take pictures of every window, which is the bench's memory, not the
// client's.
struct MemoryFigures
{
    qint64 nowKiB = 0;
    qint64 peakKiB = 0;
    qint64 mappedFilesKiB = 0; // libraries and fonts: resident pages of files
    qint64 sharedKiB = 0; // shared memory: on xcb, the windows' backing stores
    double heapMiB = 0;
    double backingStoresMiB = 0; // every window's
    double boardBackingStoreMiB = 0; // one board window's

    explicit MemoryFigures(BenchClient &client)
        : nowKiB(statusKiB("VmRSS"))
        , peakKiB(statusKiB("VmHWM"))
        , mappedFilesKiB(statusKiB("RssFile"))
        , sharedKiB(statusKiB("RssShmem"))
        , heapMiB(double(mallinfo2().uordblks) / 1048576)
    {
        const QList<frmChessBoard *> boards = client.mod.windowsOf<frmChessBoard>();
        backingStoresMiB = backingStoreMiB(&client.window);
        for (const frmChessBoard *board : boards)
            backingStoresMiB += backingStoreMiB(board);
        if (!boards.isEmpty())
            boardBackingStoreMiB = backingStoreMiB(boards.first());
    }
};

int runChild(const QString &mode, int lines)
{
    if (mode == u"bare")
        return runBare();
    if (mode == u"quiet" || mode == u"ticking")
        return runQuiet(mode);
    if (mode == u"boards")
        return runBoards();
    const qint64 startKiB = statusKiB("VmRSS");
    const bool memory = mode == u"memory";
    const Workload w = buildWorkload(lines, memory ? 12 : 6);
    // The workload is the bench's, held all through the run: its share is taken off the
    // client's figures.
    const qint64 workloadKiB = statusKiB("VmRSS") - startKiB;
    BenchClient client;
    QCoreApplication::processEvents();
    const qint64 windowKiB = statusKiB("VmRSS");
    const qsizetype boardsAtStart = client.mod.windowsOf<frmChessBoard>().size();
    EventCounter events;

    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    const bool floor = mode == u"floor";
    play(client, w, mode == u"paced" || floor, !floor);
    idleFor(kSettleMs);
    const double cpu = cpuSeconds() - cpu0;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const MemoryFigures memoryFigures(client);

    QCryptographicHash digest(QCryptographicHash::Sha1);
    // The floor run shows nothing of the workload: there is nothing to check.
    const QStringList faults = floor ? QStringList() : checkEndState(client, w, digest);
    out() << "mode: " << mode << "\n"
          << "lines: " << w.totalLines << "\n"
          << "arrivals: " << w.arrivals.size() << "\n"
          << "boards: " << client.mod.windowsOf<frmChessBoard>().size() << "\n"
          << "wall s: " << seconds << "\n"
          << "cpu s: " << cpu << "\n"
          << "cpu ms per 1000 lines: " << cpu * 1000 / w.totalLines * 1000 << "\n";
    printEventCounts(events);
    out() << "digest: " << digest.result().toHex() << "\n";
    for (const QString &fault : faults)
        out() << "fault: " << fault << "\n";
    out() << "end state: "
          << (floor              ? "not shown"
              : faults.isEmpty() ? "as sent"
                                 : "WRONG")
          << "\n";

    if (mode == u"idle") {
        // Six games that have ended, connected, no traffic. What the end-state check left to do
        // (its pictures of every window lay out and repaint what they grab) is over first.
        idleFor(2000);
        events.reset();
        const double idle0 = cpuSeconds();
        idleFor(kIdleSeconds * 1000);
        out() << "idle cpu ms per 30 s: " << (cpuSeconds() - idle0) * 1000 * 30 / kIdleSeconds
              << "\n";
        printEventCounts(events, u"idle "_s);
    }
    if (memory) {
        const MemoryFigures &m = memoryFigures;
        const qsizetype newBoards =
            std::max<qsizetype>(client.mod.windowsOf<frmChessBoard>().size() - boardsAtStart, 1);
        // Anonymous and shared memory are the heap, the backing stores and the bench's workload.
        const double ownMiB = mib(m.nowKiB - m.mappedFilesKiB - workloadKiB) - m.backingStoresMiB;
        out() << "shared memory MiB: " << mib(m.sharedKiB) << "\n";
        out() << "rss at start MiB: " << mib(startKiB) << "\n"
              << "bench workload MiB: " << mib(workloadKiB) << "\n"
              << "rss with the main window MiB: " << mib(windowKiB) << "\n"
              << "board windows at start: " << boardsAtStart << "\n"
              << "rss with 12 boards MiB: " << mib(m.nowKiB) << "\n"
              << "peak rss MiB: " << mib(m.peakKiB) << "\n"
              << "peak rss without the bench workload MiB: " << mib(m.peakKiB - workloadKiB) << "\n"
              << "mapped files MiB: " << mib(m.mappedFilesKiB) << "\n"
              << "backing stores MiB: " << m.backingStoresMiB << "\n"
              << "rest of the client MiB: " << ownMiB << "\n"
              << "heap in use MiB: " << m.heapMiB << "\n"
              << "board window backing store MiB: " << m.boardBackingStoreMiB << "\n"
              << "per board window MiB: " << mib(m.nowKiB - windowKiB) / double(newBoards) << "\n";
    }
    out().flush();
    return faults.isEmpty() ? 0 : 1;
}

// The figures of one child run, by key; plain runs it with QUORV_PLAIN_QT set (the painting
// helpers off).
QHash<QString, QString> runOf(const QString &program, const QString &mode, int lines,
                              bool plain = false)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (plain)
        environment.insert(u"QUORV_PLAIN_QT"_s, u"1"_s);
    else
        environment.remove(u"QUORV_PLAIN_QT"_s);
    child.setProcessEnvironment(environment);
    child.start(program, {mode, QString::number(lines)});
    child.waitForFinished(-1);
    QHash<QString, QString> figures;
    const QList<QByteArray> output = child.readAllStandardOutput().split('\n');
    for (const QByteArray &line : output) {
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            continue;
        const QString key = QString::fromUtf8(line.left(colon));
        const QString value = QString::fromUtf8(line.mid(colon + 2));
        if (figures.contains(key))
            figures[key] += u"; "_s + value;
        else
            figures[key] = value;
    }
    return figures;
}

int runAll(const QString &program, int lines)
{
    QMap<QString, QStringList> digests; // by the way the text came
    bool allRight = true;
    auto report = [&](const QHash<QString, QString> &f, bool plain = false) {
        out() << f.value(u"mode"_s) << (plain ? " (helpers off)" : "") << ": "
              << f.value(u"lines"_s) << " lines in " << f.value(u"arrivals"_s) << " arrivals, "
              << f.value(u"cpu s"_s) << " s CPU in " << f.value(u"wall s"_s) << " s, "
              << f.value(u"cpu ms per 1000 lines"_s) << " ms CPU per 1000 lines, paints "
              << f.value(u"paints"_s) << ", end state " << f.value(u"end state"_s) << "\n";
        if (f.contains(u"fault"_s))
            out() << "  faults: " << f.value(u"fault"_s) << "\n";
        const QString mode = f.value(u"mode"_s);
        if (mode == u"floor")
            return f.value(u"cpu ms per 1000 lines"_s).toDouble();
        if (mode != u"memory")
            digests[mode == u"paced" ? mode : u"burst"_s] << f.value(u"digest"_s);
        allRight = allRight && f.value(u"end state"_s) == u"as sent";
        out().flush();
        return f.value(u"cpu ms per 1000 lines"_s).toDouble();
    };
    // Bursts and paced runs take turns, and each paced run is set against the burst just
    // before it: a machine whose speed drifts (a shared or virtual one) then drifts for both.
    // The floor is what pacing alone costs on this machine (a timer wake-up per arrival, with
    // nothing handled): the part of a paced run that no client work can take away.
    // Each kind of run goes with the painting helpers on and off (QUORV_PLAIN_QT), one after
    // the other; both must end in the same state, pictures included.
    QList<double> ratios;
    QList<double> floorRatios;
    QList<double> burstOff;
    QList<double> pacedOff;
    for (int i = 0; i < 3; ++i) {
        const double burst = report(runOf(program, u"burst"_s, lines));
        burstOff << report(runOf(program, u"burst"_s, lines, true), true) / burst;
        const double floor = report(runOf(program, u"floor"_s, lines));
        const double paced = report(runOf(program, u"paced"_s, lines));
        pacedOff << report(runOf(program, u"paced"_s, lines, true), true) / paced;
        ratios << paced / burst;
        floorRatios << floor / burst;
    }
    auto printRatios = [](const char *what, const QList<double> &list,
                          const char *against = "the burst") {
        out() << what << ", each against " << against << " before it:";
        for (double r : list)
            out() << " " << r;
        out() << "\n";
    };
    printRatios("paced / burst CPU per line", ratios);
    printRatios("floor / burst CPU per line", floorRatios);
    printRatios("burst, helpers off / on CPU per line", burstOff, "the burst with them on");
    printRatios("paced, helpers off / on CPU per line", pacedOff, "the paced run with them on");

    const QHash<QString, QString> idle = runOf(program, u"idle"_s, lines);
    report(idle);
    out() << "idle, connected, six boards, 30 s: " << idle.value(u"idle cpu ms per 30 s"_s)
          << " ms CPU, " << idle.value(u"idle wake-ups"_s) << " wake-ups, "
          << idle.value(u"idle paints"_s) << " paints\n"
          << "  timers: " << idle.value(u"idle timer"_s) << "\n"
          << "  paints: " << idle.value(u"idle paint"_s) << "\n";

    const QHash<QString, QString> memory = runOf(program, u"memory"_s, lines);
    report(memory);
    out() << "memory, 12 boards after the workload: peak " << memory.value(u"peak rss MiB"_s)
          << " MiB (" << memory.value(u"peak rss without the bench workload MiB"_s)
          << " MiB without the bench's workload of " << memory.value(u"bench workload MiB"_s)
          << " MiB), now " << memory.value(u"rss with 12 boards MiB"_s) << " MiB: mapped files "
          << memory.value(u"mapped files MiB"_s) << " MiB, backing stores "
          << memory.value(u"backing stores MiB"_s) << " MiB, the rest of the client "
          << memory.value(u"rest of the client MiB"_s) << " MiB; with Qt started "
          << memory.value(u"rss at start MiB"_s) << " MiB, with the main window "
          << memory.value(u"rss with the main window MiB"_s) << " MiB ("
          << memory.value(u"board windows at start"_s) << " board window open); per new board "
          << memory.value(u"per board window MiB"_s) << " MiB (its window's backing store "
          << memory.value(u"board window backing store MiB"_s) << " MiB); heap in use "
          << memory.value(u"heap in use MiB"_s) << " MiB\n";

    for (const QString &mode : {u"quiet"_s, u"ticking"_s}) {
        const QHash<QString, QString> f = runOf(program, mode, lines);
        out() << mode << ", " << f.value(u"boards"_s) << " boards, " << f.value(u"seconds"_s)
              << " s: " << f.value(u"cpu ms"_s) << " ms CPU, "
              << f.value(u"event loop wake-ups a second"_s) << " event-loop wake-ups a second, "
              << f.value(u"thread wake-ups a second"_s) << " thread wake-ups a second ("
              << f.value(u"thread wake-ups"_s) << "), paints " << f.value(u"paints"_s) << "\n"
              << "  timers: " << f.value(u"timer"_s) << "\n"
              << "  paints: " << f.value(u"paint"_s) << "\n";
    }

    const QHash<QString, QString> boards = runOf(program, u"boards"_s, lines);
    out() << "a board window, idle: " << boards.value(u"per board window MiB"_s)
          << " MiB resident, of it heap " << boards.value(u"per board heap MiB"_s)
          << " MiB, shared memory " << boards.value(u"per board shared memory MiB"_s)
          << " MiB, backing store " << boards.value(u"board window backing store MiB"_s)
          << " MiB\n";

    const QHash<QString, QString> bare = runOf(program, u"bare"_s, lines);
    out() << "Qt alone, the application and one empty window: peak "
          << bare.value(u"peak rss MiB"_s) << " MiB, now "
          << bare.value(u"rss with an empty window MiB"_s) << " MiB: mapped files "
          << bare.value(u"mapped files MiB"_s) << " MiB, backing store "
          << bare.value(u"backing stores MiB"_s) << " MiB\n";

    // Where the prompt shows in the console depends on how the text was cut into reads, so
    // the burst and the paced runs each have a digest of their own, the same with the helpers
    // on and off; the memory run has twelve games and is checked against the workload only.
    bool same = true;
    for (const QString &mode : {u"burst"_s, u"paced"_s}) {
        QStringList d = digests.value(mode);
        out() << mode << " digests: " << d.join(u' ') << "\n";
        d.removeDuplicates();
        same = same && d.size() == 1 && !d.first().isEmpty();
    }
    out() << "same end state in every run of a kind: " << (same ? "yes" : "NO") << "\n";
    out().flush();
    return allRight && same ? 0 : 1;
}

} // namespace

// The offscreen platform cannot raise windows and says so each time; nothing else is dropped.
void quietRaise(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (message.contains(u"does not support raise()"))
        return;
    fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        abort();
}

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietRaise);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3)
        return runChild(args.at(1), args.at(2).toInt());
    const int lines = args.size() == 2 ? args.at(1).toInt() : 12000;
    return runAll(QCoreApplication::applicationFilePath(), std::max(lines, 100));
}
