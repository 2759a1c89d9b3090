#include <QApplication>
#include <QInputDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "board/frmchessboard.h"
#include "board/logic/boardlayout.h"
#include "board/movelabel.h"
#include "platform/qt/qtdialogs.h"
#include "session/fitlabel.h"
#include "tests/session/clientfixture.h"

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
};

namespace {

int advance(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

void TestFittedText::fittedFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shrinks");
    QTest::newRow("a text that fits keeps the size") << u"e4"_s << 200 << false;
    QTest::newRow("a long move shrinks") << u"100.. exd8=Q+"_s << 60 << true;
    QTest::newRow("a caption in a small button shrinks") << u"Draw"_s << 12 << true;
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
    b->resize(100, 8 * square + boardlayout::kExtraHeight + top);
    b->zBoardSetup(false);
    QCOMPARE(b->picChess->squarePixels(), square);
    auto *move = qobject_cast<FitLabel *>(b->lblMove);
    QVERIFY(move);
    for (const QString &text : {u"8. hxg8=Q"_s, u"100.. exd8=Q+"_s}) {
        move->setText(text);
        QVERIFY2(advance(move->shownFont(), text) <= move->contentsRect().width(),
                 qPrintable(text));
    }
    for (QPushButton *button : {b->cmdRes, b->cmdDraw}) {
        QCOMPARE(button->width(), boardlayout::kButton);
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
    QVERIFY(width > least);
}

QTEST_MAIN(TestFittedText)
#include "tst_fittedtext.moc"
