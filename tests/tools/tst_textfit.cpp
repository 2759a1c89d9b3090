#include <algorithm>
#include <climits>
#include <memory>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "board/frmpgn.h"
#include "board/logic/boardlayout.h"
#include "board/logic/pgnreader.h"
#include "board/movegrid.h"
#include "session/logic/textnum.h"
#include "tests/support/clientfixture.h"
#include "tools/frmexamine.h"
#include "tools/frmhistory.h"
#include "tools/frmmatch.h"
#include "tools/logic/gameliststate.h"
#include "tools/toolwindows.h"
#include "widgets/fitlabel.h"
#include "widgets/textfit.h"

using namespace Qt::StringLiterals;

// Every text of the windows below shows whole, in the fonts the program is given, at the
// window's size when it opens and at the smallest size it allows.
class TestTextFit : public QObject
{
    Q_OBJECT
private slots:
    void textsAreWhole_data();
    void textsAreWhole();
};

namespace {

int advance(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// A control and the longest text it has to show.
struct ControlText
{
    QWidget *control = nullptr;
    QString text;
};

// A cell of a list and the text it has to show.
struct CellText
{
    QAbstractItemView *view = nullptr;
    QHeaderView *header = nullptr;
    int column = 0;
    QString text;
};

QList<ControlText> captions(const QList<QWidget *> &controls)
{
    QList<ControlText> list;
    for (QWidget *control : controls)
        list.append({control, textfit::textOf(control)});
    return list;
}

// The width the match dialog's lists are drawn at.
constexpr int kComboTwips = 1815;

// The longest dates the server writes in a listing, and a long handle.
const QString kListDate = u"Wed May 20, 22:25 26"_s;
const QString kHandle = u"GrandmasterWizard"_s; // 17 letters, the most a handle has

GameListRow listRow(const QString &date)
{
    GameListRow row;
    row.F = {u"65:"_s, u"+"_s,        u"B"_s,   u"1677"_s, u"1595"_s, kHandle,
             kHandle,  u"sr 30 30"_s, u"B07"_s, u"Res"_s,  date};
    return row;
}

// The columns of control's picture that hold the dark pixels of its text.
QRect inkOf(QWidget *control)
{
    const QImage picture = control->grab().toImage();
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 64)
                ink |= QRect(x, 0, 1, 1);
    return ink;
}

// Fails unless control, as drawn, shows its caption as whole as it does with room to spare,
// and as wide as it asks to be (a push button's request has a floor of its style's, not its
// text's, so its picture alone tells).
void verifyDrawnWhole(QWidget *control)
{
    const QString what = control->objectName() + u": \""_s + textfit::textOf(control) + u'"';
    if (qobject_cast<QLabel *>(control) || qobject_cast<QCheckBox *>(control))
        QVERIFY2(control->sizeHint().width() <= control->width(),
                 qPrintable(what + u" hint "_s + QString::number(control->sizeHint().width())
                            + u" width "_s + QString::number(control->width())));
    const QRect ink = inkOf(control);
    const QSize size = control->size();
    control->resize(size.width() + 200, size.height());
    const QRect roomy = inkOf(control);
    control->resize(size);
    QVERIFY2(!ink.isEmpty(), qPrintable(what));
    QVERIFY2(ink.width() == roomy.width() && ink.right() < size.width() - 1,
             qPrintable(what + u" drawn across "_s + QDebug::toString(ink) + u", not "_s
                        + QDebug::toString(roomy)));
}

// Fails unless every text fits its control and every cell its column, and (for a window of
// one size) every control lies inside the window.
void verifyWhole(QWidget *window, const QList<ControlText> &controls, const QList<CellText> &cells,
                 bool fixedSize)
{
    for (const ControlText &c : controls) {
        const QString what = c.control->objectName() + u": \""_s + c.text + u'"';
        QVERIFY2(advance(c.control->font(), c.text) <= textfit::textRoom(c.control),
                 qPrintable(what));
        if ((qobject_cast<QLabel *>(c.control) || qobject_cast<QAbstractButton *>(c.control))
            && c.text == textfit::textOf(c.control))
            verifyDrawnWhole(c.control);
        const QRect inWindow(c.control->mapTo(window, QPoint(0, 0)), c.control->size());
        QVERIFY2(!fixedSize || window->rect().contains(inWindow),
                 qPrintable(what + u" lies outside"_s));
    }
    for (const CellText &c : cells) {
        // An item view draws a cell's text inside the style's margins on both sides.
        const int margin = c.view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        const QString what = c.view->objectName() + u" column "_s + QString::number(c.column)
                             + u": \""_s + c.text + u'"';
        QVERIFY2(advance(c.view->font(), c.text) + 2 * margin <= c.header->sectionSize(c.column),
                 qPrintable(what));
        // The column lies inside the list, which lies inside the window.
        QVERIFY2(c.header->sectionPosition(c.column) + c.header->sectionSize(c.column)
                     <= c.view->viewport()->width(),
                 qPrintable(what + u" lies outside"_s));
    }
    QVERIFY(window->width() <= window->screen()->availableGeometry().width());
}

} // namespace

void TestTextFit::textsAreWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("smallest");
    QTest::addColumn<qreal>("points"); // of the program's font; 0 keeps the tests' own
    for (const QString &window : {u"match"_s, u"seek"_s, u"examine"_s, u"history"_s, u"stored"_s,
                                  u"chooser"_s, u"board"_s, u"main"_s}) {
        QTest::addRow("%s as it opens", qPrintable(window)) << window << false << 0.0;
        QTest::addRow("%s at its smallest", qPrintable(window)) << window << true << 0.0;
        QTest::addRow("%s in a larger font", qPrintable(window)) << window << false << 11.0;
    }
    // The last ten games, more rows than the list shows: its scroll bar takes room from the
    // columns.
    QTest::addRow("full history in a larger font") << u"full history"_s << false << 11.0;
    // Columns wider than the screen: the window stops at its edge and the list scrolls across.
    QTest::addRow("full history in a huge font") << u"full history"_s << false << 40.0;
}

void TestTextFit::textsAreWhole()
{
    QFETCH(QString, window);
    QFETCH(bool, smallest);
    QFETCH(qreal, points);
    const QFont appFont = QApplication::font();
    const auto restore = qScopeGuard([&appFont] { QApplication::setFont(appFont); });
    if (points > 0) {
        QFont larger = appFont;
        larger.setPointSizeF(points);
        QApplication::setFont(larger);
    }
    ClientFixture c;
    c.window->handle = u"TibetianTick"_s;
    QWidget *shown = nullptr;
    QList<ControlText> controls;
    QList<CellText> cells;
    std::unique_ptr<frmPGN> chooser;

    if (window == u"match" || window == u"seek") {
        frmMatch *w = frmMatch::zOpen(c.mod, window == u"match");
        shown = w;
        controls = captions({w->chkRated, w->chkServer, w->fraTiming, w->lblTime, w->lblInc,
                             w->fraSettings, w->cmdOK, w->cmdCancel});
        // Both lists widen by as much; they are widened no more than their widest item needs.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        int spare = INT_MAX;
        for (QComboBox *box : {w->cboType, w->cboColor}) {
            for (int i = 0; i < box->count(); ++i) {
                controls.append({box->lineEdit(), box->itemText(i)});
                spare = std::min(spare, textfit::textRoom(box->lineEdit())
                                            - advance(box->font(), box->itemText(i)));
            }
        }
        if (w->cboType->width() > textnum::pixelsFromTwips(kComboTwips))
            QVERIFY2(spare <= 1, qPrintable(QString::number(spare)));
        if (window == u"match")
            controls += captions({w->lblOpp});
        else
            controls += captions({w->fraRating, w->Label2, w->Label1});
        controls.append({w->txtMax, u"9999"_s});
    } else if (window == u"examine") {
        frmChessBoard *board = c.mod.zNewBoard();
        board->mnuEval->trigger();
        auto *w = c.mod.firstWindow<frmExamine>();
        QVERIFY(w);
        shown = w;
        w->txtGame->setText(u"99"_s);
        controls = captions({w->lblHandle, w->lblGame, w->txtGame, w->fraShow, w->cmdStats,
                             w->cmdHistory, w->cmdJournal, w->cmdStored, w->frmGame, w->cmdGame,
                             w->cmdMoves, w->cmdPGN, w->cmdMail, w->cmdUnEx, w->cmdExit});
        QCOMPARE(w->frmGame->title(), u"Game 99"_s);
    } else if (window == u"history" || window == u"stored" || window == u"full history") {
        auto *w = c.mod.showTool<frmHistory>();
        shown = w;
        GameListState &state = c.mod.toolStates().gameList;
        state.rows = {listRow(kListDate), listRow(u"Sun Jan  4, 01:01 26"_s)};
        if (window == u"full history")
            while (state.rows.size() < 10)
                state.rows.append(listRow(kListDate));
        const bool history = window != u"stored";
        if (history) {
            w->zSetHistory();
            w->zHistoryList();
        } else {
            w->zSetStored();
            w->zStoredList();
        }
        controls = captions({w->cmdHistory, w->cmdJournal, w->cmdStored, w->cmdExit});
        controls.append({w->txtPlayer, u"TibetianTick"_s});
        QHeaderView *header = w->lvwHistory->header();
        for (int col = 0; col < header->count(); ++col)
            cells.append({w->lvwHistory, header, col, w->lvwHistory->headerItem()->text(col)});
        const int date = history ? 9 : 8;
        const int opponent = history ? 5 : 2;
        QCOMPARE(w->lvwHistory->headerItem()->text(date), u"Date"_s);
        QCOMPARE(w->lvwHistory->headerItem()->text(opponent), u"Opponent"_s);
        cells.append({w->lvwHistory, header, date, kListDate});
        cells.append({w->lvwHistory, header, opponent, kHandle});
        if (header->length() > w->screen()->availableGeometry().width()) {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QVERIFY(w->width() <= w->screen()->availableGeometry().width());
            QVERIFY(w->rect().contains(w->lvwHistory->geometry().adjusted(0, 0, -1, 0)));
            QVERIFY(w->rect().contains(w->cmdExit->geometry()));
            return;
        }
    } else if (window == u"chooser") {
        chooser = std::make_unique<frmPGN>(c.mod);
        auto index = std::make_unique<pgnreader::Index>();
        index->count = 2;
        const auto record = [](const QString &event, const QString &white, const QString &black,
                               const QString &result, const QString &date) {
            pgnreader::IndexRecord rec;
            rec.event = event;
            rec.white = white;
            rec.black = black;
            rec.result = result;
            rec.date = date;
            return rec;
        };
        index->records[1] = record(u"FICS rated crazyhouse game"_s, kHandle, kHandle, u"1/2-1/2"_s,
                                   u"2026.08.28"_s);
        index->records[2] = record(u"CCM9 - Chess960 Rapid WCh"_s, u"Kasparov, Garry"_s,
                                   u"Anand, Viswanathan"_s, u"1-0"_s, u"????.??.??"_s);
        chooser->fill(u"games.pgn"_s, *index);
        chooser->show();
        shown = chooser.get();
        QTableWidget *table = chooser->fxgPGN;
        QHeaderView *header = table->horizontalHeader();
        for (int row = 0; row < table->rowCount(); ++row)
            for (int col = 0; col < table->columnCount(); ++col)
                cells.append({table, header, col, table->item(row, col)->text()});
        for (int col = 0; col < table->columnCount(); ++col)
            cells.append({table, header, col, table->horizontalHeaderItem(col)->text()});
    } else if (window == u"board") {
        frmChessBoard *b = c.mod.zNewBoard();
        shown = b;
        const int square = smallest ? boardlayout::kMinSquare : 64;
        b->resize(100, 8 * square + boardlayout::kExtraHeight + b->menuBar->sizeHint().height());
        b->zBoardSetup(false);
        QCOMPARE(b->picChess->squarePixels(), square);
        QVERIFY(b->cmdRes->isVisible());
        QVERIFY(b->cmdDraw->isVisible());
        for (QPushButton *button : b->cmdTell) {
            if (!button->isVisible())
                continue;
            QVERIFY(!button->geometry().intersects(b->cmdRes->geometry()));
            QVERIFY(!button->geometry().intersects(b->cmdDraw->geometry()));
        }
        QVERIFY(!b->cmdRes->geometry().intersects(b->cmdDraw->geometry()));
        // The captions are fitted to the buttons.
        for (QPushButton *button : {b->cmdRes, b->cmdDraw}) {
            QVERIFY2(advance(button->font(), button->text()) <= textfit::textRoom(button),
                     qPrintable(button->text()));
            verifyDrawnWhole(button);
        }
        // The longest moves, in either column of the move list.
        MoveGrid *grid = b->grdMoves;
        grid->setText(1, 1, u"fxg1=N+"_s);
        grid->setText(1, 2, u"Qa1xb2#"_s);
        grid->setText(2, 1, u"e4"_s);
        for (int col = 1; col <= 2; ++col) {
            const QString text = grid->text(1, col);
            const int cell = grid->horizontalHeader()->sectionSize(col) - 1;
            QVERIFY2(advance(grid->cellFont(1, col), text) + 2 <= cell, qPrintable(text));
            QVERIFY2(grid->cellFont(1, col).pixelSize() >= 9, qPrintable(text));
        }
        // A short move keeps the list's font.
        QCOMPARE(grid->cellFont(2, 1), grid->font());
    } else {
        shown = c.window.get();
        // The controls of the right-hand column keep their size whatever the window's.
        if (smallest)
            c.window->resize(100, 100);
        auto *prompt = qobject_cast<FitLabel *>(c.window->lblPrompt);
        QVERIFY(prompt);
        // The label ends inside the window, and what shows of the prompt fits it.
        QVERIFY(prompt->geometry().right() < c.window->width());
        for (const QString &text : {u"fics% "_s, u"***"_s}) {
            prompt->setText(text);
            const QString visible = text.trimmed();
            QVERIFY2(advance(prompt->shownFont(), visible) <= prompt->contentsRect().width(),
                     qPrintable(text));
            QVERIFY2(QFontInfo(prompt->shownFont()).pixelSize() >= 9, qPrintable(text));
        }
        controls = captions({c.window->cmdAcc, c.window->cmdDec, c.window->cmdChat});
    }
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const bool fixedSize = window != u"board" && window != u"main";
    if (fixedSize) {
        // The dialogs and lists keep one size, which is their smallest.
        QCOMPARE(shown->minimumSize(), shown->maximumSize());
        if (smallest)
            shown->resize(shown->minimumSize());
    }
    verifyWhole(shown, controls, cells, fixedSize);
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
