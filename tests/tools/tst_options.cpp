/*
 * Tests the options dialog through a client fixture with fake settings, colour dialogs and sound.
 * Presets and colour buttons change only the sample labels until OK, and OK copies the samples and
 * the ticked choices into the shared state and restyles the open windows. Cancel or the close box
 * keeps only the fields applied as they are typed. Colours are held as BGR numbers; helpers turn
 * them into QColor, read the samples back into a ConsoleScheme, and write or read a scheme in
 * SharedState in the same field order.
 */
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>

#include "board/frmboardcolors.h"
#include "session/logic/textnum.h"
#include "tests/support/clientfixture.h"
#include "tools/frmchat.h"
#include "tools/frmchesshelp.h"
#include "tools/toolwindows.h"

using namespace Qt::StringLiterals;
using optionvalues::ConsoleScheme;

namespace {

QColor colourOf(int bgr)
{
    // Stored colours are BGR numbers; 0x80FF, for one, is orange once swapped into RGB.
    return QColor::fromRgb(textnum::rgbFromBgr(bgr));
}

frmOptions *openOptions(ClientFixture &c)
{
    frmOptions *d = c.mod.showTool<frmOptions>();
    // The wait's result is ignored; only the wait matters before controls are clicked.
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(d);
    return d;
}

// Left clicks on the dialog's controls, named by object name and separated by blanks.
void clickAll(frmOptions &d, const QString &names)
{
    for (const QString &name : names.split(u' ', Qt::SkipEmptyParts)) {
        // A missing name fails the test and returns from this helper, so later names are not
        // clicked.
        auto *button = d.findChild<QAbstractButton *>(name);
        QVERIFY2(button, qPrintable(name));
        // Check boxes and option buttons take a click on their box and caption only.
        const bool box = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        // Six pixels in from the left hits a box's indicator; push buttons are clicked in their
        // centre.
        QTest::mouseClick(button, Qt::LeftButton, {},
                          box ? QPoint(6, button->height() / 2) : button->rect().center());
    }
}

void typeOver(QLineEdit *box, const QString &text)
{
    // Select-all, Delete and key clicks replace the text keystroke by keystroke, as a user types,
    // which the tests of fields applied while typed rely on.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// The colours and font the samples show.
ConsoleScheme shown(const frmOptions &d)
{
    auto text = [](const QLabel *l) {
        // The alpha is masked off and the same swap turns the palette's RGB back into the stored
        // BGR form, so the result compares with a ConsoleScheme.
        return int(
            textnum::rgbFromBgr(int(l->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF)));
    };
    auto back = [](const QWidget *w) {
        return int(textnum::rgbFromBgr(int(w->palette().color(QPalette::Window).rgb() & 0xFFFFFF)));
    };
    // Order: background from picMain, bar background from lblType, then the text colours of the
    // main, tell, copy, type and shout samples, then the font name.
    return {back(d.picMain), back(d.lblType), text(d.lblMain),  text(d.lblTellRec),
            text(d.lblCopy), text(d.lblType), text(d.lblShout), d.samples().font};
}

// The colours of one text: its background, its text.
QPair<QColor, QColor> colours(const QWidget *w, QPalette::ColorRole back, QPalette::ColorRole text)
{
    return {w->palette().color(back), w->palette().color(text)};
}

// Whether a font sets "i" as wide as "W".
bool monospace(const QFont &font)
{
    const QFontMetrics m(font);
    return m.horizontalAdvance(u'i') == m.horizontalAdvance(u'W');
}

// Seven different colours, so a value landing in the wrong field shows up.
const ConsoleScheme kStored = {0x111111, 0x222222, 0x333333, 0x444444,
                               0x555555, 0x666666, 0x777777, u"DejaVu Sans Mono"_s};

void storeScheme(SharedState &s, const ConsoleScheme &c)
{
    s.gColorBackground = c.background;
    s.gColorBarBackgnd = c.barBackground;
    s.gColorMain = c.main;
    s.gColorTell = c.tell;
    s.gColorCopy = c.copy;
    s.gColorType = c.type;
    s.gColorShout = c.shout;
    s.gMainFont = c.font;
}

ConsoleScheme storedScheme(const SharedState &s)
{
    return {s.gColorBackground, s.gColorBarBackgnd, s.gColorMain,  s.gColorTell,
            s.gColorCopy,       s.gColorType,       s.gColorShout, s.gMainFont};
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void presets_data();
    void presets();
    void colourButtons();
    void previews_data();
    void previews();
    void okStoresChoices_data();
    void okStoresChoices();
    void onValuesStayOn_data();
    void onValuesStayOn();
    void okRestylesEveryWindow();
    void cancelKeepsOnlyTypedServerAndWarning();
    void typedFieldsNeverFail();
    void fontsTheMachineLacks();
    void placement_data();
    void placement();
    void boardColorsButton();
    void looks();

private:
    QTemporaryDir m_dir;
};

void TestOptions::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
    // m_dir is one directory for every test of the object; removing options.def clears what
    // placement writes there.
    QFile::remove(u"options.def"_s);
}

void TestOptions::presets_data()
{
    QTest::addColumn<QList<int>>("items"); // chosen in turn
    QTest::addColumn<ConsoleScheme>("expected");
    QTest::addColumn<bool>("seekWhite");
    // Black: black console, white bars, orange main text and 0xFF for tells; its row also expects
    // the white seek graph.
    const ConsoleScheme black{0, 0xFFFFFF, 0x80FF, 0xFF, 0xE2C9A9, 0, 0xFFFFFF, kStored.font};
    const ConsoleScheme pastel{0xC0FFFF, 0xC0FFFF, 0, 0xFF, 0xFF0000, 0, 0x800080, kStored.font};
    const ConsoleScheme white{0xFFFFFF, 0xFFFFFF, 0, 0xFF, 0xFF0000, 0, 0x800080, kStored.font};
    // Lucida and FixedSys change the font only; the colours stay as the samples stood, kStored's
    // or White's.
    ConsoleScheme lucida = kStored;
    lucida.font = u"Lucida COnsole"_s;
    ConsoleScheme fixedsys = white;
    fixedsys.font = u"Fixedsys"_s;
    QTest::newRow("Black, with White for the seek graph") << QList<int>{1} << black << true;
    QTest::newRow("Pastel, with Text Colors for the seek graph")
        << QList<int>{2} << pastel << false;
    QTest::newRow("White, with Text Colors for the seek graph") << QList<int>{3} << white << false;
    // Item 0 after Black leaves Black's samples and seek choice in place.
    QTest::newRow("Defaults after Black leaves the samples") << QList<int>{1, 0} << black << true;
    QTest::newRow("Lucida sets only the font") << QList<int>{5} << lucida << false;
    QTest::newRow("FixedSys after White keeps White's colours")
        << QList<int>{3, 4} << fixedsys << false;
}

void TestOptions::presets()
{
    QFETCH(QList<int>, items);
    QFETCH(ConsoleScheme, expected);
    QFETCH(bool, seekWhite);
    ClientFixture c;
    storeScheme(c.mod, kStored);
    // 0 selects the text colours for the seek graph, so a preset that ticks the white graph shows
    // up.
    c.mod.gSeekColor = 0;
    frmOptions *d = openOptions(c);
    for (int item : items) {
        d->cboDefaults->setCurrentIndex(item);
        // setCurrentIndex does not emit activated, so the signal a user's choice would send is
        // emitted by hand.
        emit d->cboDefaults->activated(item);
    }
    QCOMPARE(shown(*d), expected);
    // optSeekColors[1] is the white seek graph choice.
    QCOMPARE(d->optSeekColors[1]->isChecked(), seekWhite);
    // The samples only: nothing is applied before OK.
    QCOMPARE(storedScheme(c.mod), kStored);
}

void TestOptions::colourButtons()
{
    // Each "Change" button colours one sample; a cancelled colour dialog changes nothing.
    ClientFixture c;
    storeScheme(c.mod, kStored);
    frmOptions *d = openOptions(c);
    // Answers go out in click order: cmdBkGn 0xAA, cmdBar 0xBB, cmdMain 0xCC, cmdTell 0xDD,
    // cmdCopy 0xEE, cmdShout 0xFF, cmdType 0xF0; the second cmdMain gets the cancelled dialog, so
    // main keeps 0xCC.
    for (int answer : {0x0000AA, 0x0000BB, 0x0000CC, 0x0000DD, 0x0000EE, 0x0000FF, 0x0000F0})
        c.fx.dialogs.colorAnswers.push_back(answer);
    c.fx.dialogs.colorAnswers.push_back(std::nullopt);
    clickAll(*d, u"cmdBkGn cmdBar cmdMain cmdTell cmdCopy cmdShout cmdType cmdMain"_s);
    // ConsoleScheme lists type before shout, hence 0xF0 before 0xFF.
    const ConsoleScheme expected{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0xFF, kStored.font};
    QCOMPARE(shown(*d), expected);
    clickAll(*d, u"cmdOK"_s);
    QCOMPARE(storedScheme(c.mod), expected);
}

void TestOptions::previews_data()
{
    QTest::addColumn<int>("soundOn");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QStringList>("played");
    // A Ding is recorded as this marker instead of a wave file name.
    const QString beep = u"<beep>"_s;
    // The dialog opens with every notification unticked and the wave files chosen.
    QTest::newRow("opening plays nothing") << 1 << QString() << QStringList{};
    QTest::newRow("ticking Moves with Clop plays the capture")
        << 1 << u"chkMoves"_s << QStringList{u"capture.wav"_s};
    // optMoves0 picks Ding, which beeps, and ticking Moves then beeps again.
    QTest::newRow("ticking Moves with Ding beeps")
        << 1 << u"optMoves0 chkMoves"_s << QStringList{beep, beep};
    QTest::newRow("choosing Clop plays the move")
        << 1 << u"optMoves0 optMoves1"_s << QStringList{beep, u"move.wav"_s};
    QTest::newRow("ticking Game Start / End with Clang")
        << 1 << u"chkGame"_s << QStringList{u"fitebell.wav"_s};
    QTest::newRow("choosing Ding, then Clang for game start and end")
        << 1 << u"optStart0 optStart1"_s << QStringList{beep, u"fitebell.wav"_s};
    QTest::newRow("ticking Tell with Whistle")
        << 1 << u"chkTell"_s << QStringList{u"whistle.wav"_s};
    QTest::newRow("choosing Ding, then Whistle for tells")
        << 1 << u"optTell0 optTell1"_s << QStringList{beep, u"whistle.wav"_s};
    QTest::newRow("ticking Arrival beeps") << 1 << u"chkArrival"_s << QStringList{beep};
    QTest::newRow("unticking plays nothing")
        << 1 << u"chkMoves chkMoves chkArrival chkArrival"_s << QStringList{u"capture.wav"_s, beep};
    QTest::newRow("previews sound with Use Sounds off")
        << 0 << u"chkMoves optTell0"_s << QStringList{u"capture.wav"_s, beep};
    QTest::newRow("ticking Use Sounds plays nothing") << 0 << u"chkSounds"_s << QStringList{};
}

void TestOptions::previews()
{
    QFETCH(int, soundOn);
    QFETCH(QString, clicks);
    QFETCH(QStringList, played);
    ClientFixture c;
    c.mod.gSoundOn = soundOn;
    // 2 is a sound unticked with its wave file chosen; okStoresChoices_data shows 3 as ticked with
    // the wave file and 1 as ticked with Ding.
    c.mod.gSoundMove = 2;
    c.mod.gSoundStart = 2;
    c.mod.gSoundTell = 2;
    c.mod.gSoundArrive = 0;
    // Any sound played before the dialog opens is dropped so only the dialog's are compared.
    c.fx.sound.played.clear();
    frmOptions *d = openOptions(c);
    clickAll(*d, clicks);
    QCOMPARE(c.fx.sound.played, played);
}

void TestOptions::okStoresChoices_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QList<int>>("sounds"); // move, start, tell, arrive, on
    QTest::addColumn<QList<int>>("flags"); // premove, drag, seek off, auto queen, confirm
    // -1 is the white seek graph, 0 the text colours.
    QTest::addColumn<int>("seekColor");
    // Opened with every sound on and wave files, pre-move and auto queen off, the rest on, the
    // seek graph white.
    QTest::newRow("nothing changed")
        << QString() << QList<int>{3, 3, 3, 1, 1} << QList<int>{0, 1, 1, 0, 1} << -1;
    // Unticking Moves turns 3 into 2: the wave choice stays, only the tick goes.
    QTest::newRow("Moves off keeps its wave choice")
        << u"chkMoves"_s << QList<int>{2, 3, 3, 1, 1} << QList<int>{0, 1, 1, 0, 1} << -1;
    // Ding for game start turns 3 into 1, Tell off turns 3 into 2, Arrival off turns 1 into 0.
    QTest::newRow("Ding for game start and end, Tell off, Arrival off")
        << u"optStart0 chkTell chkArrival"_s << QList<int>{3, 1, 2, 0, 1}
        << QList<int>{0, 1, 1, 0, 1} << -1;
    QTest::newRow("Use Sounds off")
        << u"chkSounds"_s << QList<int>{3, 3, 3, 1, 0} << QList<int>{0, 1, 1, 0, 1} << -1;
    QTest::newRow("every move and game option turned over")
        << u"chkPreMove chkDrag chkSeekOff chkQueen chkCnfResign"_s << QList<int>{3, 3, 3, 1, 1}
        << QList<int>{1, 0, 0, 1, 0} << -1;
    QTest::newRow("seek graph in the text colours")
        << u"optSeekColors0"_s << QList<int>{3, 3, 3, 1, 1} << QList<int>{0, 1, 1, 0, 1} << 0;
}

void TestOptions::okStoresChoices()
{
    QFETCH(QString, clicks);
    QFETCH(QList<int>, sounds);
    QFETCH(QList<int>, flags);
    QFETCH(int, seekColor);
    ClientFixture c;
    SharedState &s = c.mod;
    s.gSoundMove = s.gSoundStart = s.gSoundTell = 3;
    s.gSoundArrive = s.gSoundOn = 1;
    s.gPreMoveOK = s.gAutoQueen = 0;
    s.gDragMode = s.gSeekOff = s.gConfirmResign = 1;
    s.gSeekColor = -1;
    frmOptions *d = openOptions(c);
    // OK is clicked after the other choices and closes the dialog.
    clickAll(*d, clicks + u" cmdOK"_s);
    QCOMPARE(c.mod.firstWindow<frmOptions>(), nullptr);
    QCOMPARE((QList<int>{s.gSoundMove, s.gSoundStart, s.gSoundTell, s.gSoundArrive, s.gSoundOn}),
             sounds);
    QCOMPARE((QList<int>{s.gPreMoveOK, s.gDragMode, s.gSeekOff, s.gAutoQueen, s.gConfirmResign}),
             flags);
    QCOMPARE(s.gSeekColor, seekColor);
}

void TestOptions::onValuesStayOn_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("on");
    QTest::newRow("-1, as older versions stored on") << -1 << true;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("5, any other number") << 5 << true;
    QTest::newRow("0") << 0 << false;
}

void TestOptions::onValuesStayOn()
{
    // An on/off setting shows ticked for any value but 0, and OK keeps it on.
    QFETCH(int, stored);
    QFETCH(bool, on);
    ClientFixture c;
    SharedState &s = c.mod;
    // All seven on/off settings get the same stored value.
    std::array<int *, 7> settings{&s.gPreMoveOK, &s.gAutoQueen, &s.gConfirmResign, &s.gSeekOff,
                                  &s.gDragMode,  &s.gSoundOn,   &s.gSoundArrive};
    for (int *setting : settings)
        *setting = stored;
    frmOptions *d = openOptions(c);
    for (QCheckBox *box : {d->chkPreMove, d->chkQueen, d->chkCnfResign, d->chkSeekOff, d->chkDrag,
                           d->chkSounds, d->chkArrival})
        QVERIFY2(box->isChecked() == on, qPrintable(box->objectName()));
    // cboSlip is enabled exactly when the boxes are ticked.
    QCOMPARE(d->cboSlip->isEnabled(), on);
    clickAll(*d, u"cmdOK"_s);
    for (int *setting : settings)
        QCOMPARE(*setting != 0, on);
}

void TestOptions::okRestylesEveryWindow()
{
    ClientFixture c;
    storeScheme(c.mod, kStored);
    c.mod.gSeekColor = 0;
    // The fixture already has a board window.
    frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
    QVERIFY(board);
    // A tell partner lets zOpenChat open a chat window.
    c.mod.gTellPartner = u"GuestAAAA"_s;
    c.mod.zOpenChat();
    auto *chat = c.mod.firstWindow<frmChat>();
    auto *help = c.mod.showTool<frmChessHelp>();
    auto *seek = c.mod.showTool<frmSeek>();
    QVERIFY(chat);
    // Two pieces of text in two colours, so recolouring the whole console can be seen.
    c.window->writeConsole(u"GuestAAAA tells you: hello\n"_s, c.mod.gColorTell);
    c.window->writeConsole(u"fics% "_s, c.mod.gColorMain);

    frmOptions *d = openOptions(c);
    // The command typed into the first Tell box becomes, on OK, the tooltip of the first quick
    // button of each window.
    typeOver(d->txtTell[0], u"seek 5 0"_s);
    d->cboDefaults->setCurrentIndex(optionvalues::kBlack);
    emit d->cboDefaults->activated(optionvalues::kBlack);
    clickAll(*d, u"cmdOK"_s);

    // Black: console black with orange text, typing bars white with black text.
    const QColor black = colourOf(0), white = colourOf(0xFFFFFF), orange = colourOf(0x80FF);
    QCOMPARE(colours(c.window->txtOutput, QPalette::Base, QPalette::Text),
             qMakePair(black, orange));
    // Every piece of the console's text, the tell included, is in the main colour now.
    for (QTextBlock b = c.window->txtOutput->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().foreground().color(), orange);
    }
    QVERIFY(c.window->txtOutput->textCursor().atEnd());
    QCOMPARE(colours(c.window->txtSend, QPalette::Base, QPalette::Text), qMakePair(white, black));
    QCOMPARE(colours(board->txtSend, QPalette::Base, QPalette::Text), qMakePair(white, black));
    // The chat shows Black's tell colour, 0xFF, on black.
    QCOMPARE(colours(chat->txtChat, QPalette::Base, QPalette::Text),
             qMakePair(black, colourOf(0xFF)));
    QCOMPARE(colours(help->txtHelpInfo, QPalette::Base, QPalette::Text), qMakePair(black, orange));
    // Black chose the white seek graph.
    QCOMPARE(colours(seek, QPalette::Window, QPalette::WindowText), qMakePair(white, black));

    // The quick commands: the main window's buttons and the board's, and a board opened later.
    QCOMPARE(c.window->cmdTell[0]->toolTip(), u"seek 5 0"_s);
    QCOMPARE(board->cmdTell[0]->toolTip(), u"seek 5 0"_s);
    // A board made after OK also gets the new quick command.
    QCOMPARE(c.mod.zNewBoard()->cmdTell[0]->toolTip(), u"seek 5 0"_s);
}

void TestOptions::cancelKeepsOnlyTypedServerAndWarning()
{
    // Cancel, or the close box: only the server address, the port and the warning time, which
    // take effect as they are typed, are changed.
    for (bool closeBox : {false, true}) {
        ClientFixture c;
        storeScheme(c.mod, kStored);
        c.window->handle = u"Handle"_s;
        c.window->password = u"secret"_s;
        c.window->cmdTell[3]->setToolTip(u"sought"_s);
        c.mod.gIP = u"freechess.org"_s;
        c.mod.gPort = 5000;
        c.mod.gWarnTime = 20;
        c.mod.gSoundMove = 3;
        c.mod.gSeekColor = 0;
        frmOptions *d = openOptions(c);
        QCOMPARE(d->txtPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(d->txtPassword->text(), u"secret"_s);
        typeOver(d->txtICS_IP, u"10.0.0.5"_s);
        typeOver(d->txtPort, u"5001"_s);
        // 7.5 is applied while typed and rounds half to even, giving 8.
        typeOver(d->txtWarn, u"7.5"_s);
        typeOver(d->txtHandle, u"Other"_s);
        typeOver(d->txtPassword, u"other"_s);
        typeOver(d->txtTell[3], u"games"_s);
        // The colour for cmdBkGn; it is dropped with the other sample changes.
        c.fx.dialogs.colorAnswers.push_back(0xABCDEF);
        clickAll(*d, u"cmdBkGn chkMoves optSeekColors1"_s);
        if (closeBox)
            QVERIFY(d->close());
        else
            clickAll(*d, u"cmdCancel"_s);
        QCOMPARE(c.mod.firstWindow<frmOptions>(), nullptr);
        QCOMPARE(c.mod.gIP, u"10.0.0.5"_s);
        QCOMPARE(c.mod.gPort, 5001);
        QCOMPARE(c.mod.gWarnTime, 8);
        QCOMPARE(c.window->handle, u"Handle"_s);
        QCOMPARE(c.window->password, u"secret"_s);
        QCOMPARE(c.window->cmdTell[3]->toolTip(), u"sought"_s);
        QCOMPARE(storedScheme(c.mod), kStored);
        QCOMPARE(c.mod.gSoundMove, 3);
        QCOMPARE(c.mod.gSeekColor, 0);
    }
}

void TestOptions::typedFieldsNeverFail()
{
    // While a field is being typed it may hold no number; the setting keeps a valid value.
    ClientFixture c;
    c.mod.gPort = 5000;
    frmOptions *d = openOptions(c);
    d->txtPort->setFocus();
    d->txtPort->selectAll();
    // An empty port is no number, so gPort keeps 5000, as it does for "x6".
    QTest::keyClick(d->txtPort, Qt::Key_Delete);
    QCOMPARE(c.mod.gPort, 5000);
    QTest::keyClicks(d->txtPort, u"x6"_s);
    QCOMPARE(c.mod.gPort, 5000);
    typeOver(d->txtPort, u"23"_s);
    QCOMPARE(c.mod.gPort, 23);
    QTest::keyClicks(d->txtPort, u"0000"_s); // 230000 is no port: 23000 stays
    // The keys give 230, 2300, 23000, then 230000, which is refused, so 23000 stays.
    QCOMPARE(c.mod.gPort, 23000);
    typeOver(d->txtWarn, u"99999"_s);
    // The warning time is capped at 32767 rather than keeping its last valid value, and an emptied
    // box gives 0.
    QCOMPARE(c.mod.gWarnTime, 32767);
    typeOver(d->txtWarn, u""_s);
    QCOMPARE(c.mod.gWarnTime, 0);
}

void TestOptions::fontsTheMachineLacks()
{
    // The samples show a font the machine lacks in its fixed-width font; OK keeps the name.
    ClientFixture c;
    c.mod.gMainFont = u"Fixedsys"_s;
    frmOptions *d = openOptions(c);
    QVERIFY(monospace(d->lblMain->font()));
    clickAll(*d, u"cmdOK"_s);
    QCOMPARE(c.mod.gMainFont, u"Fixedsys"_s);
    QVERIFY(monospace(c.window->txtOutput->font()));

    // Reopening and choosing the Lucida preset checks the same for Lucida COnsole.
    d = openOptions(c);
    d->cboDefaults->setCurrentIndex(optionvalues::kLucida);
    emit d->cboDefaults->activated(optionvalues::kLucida);
    QVERIFY(monospace(d->lblShout->font()));
    clickAll(*d, u"cmdOK"_s);
    QCOMPARE(c.mod.gMainFont, u"Lucida COnsole"_s);
}

void TestOptions::placement_data()
{
    QTest::addColumn<bool>("saved"); // the settings were saved before ("Registry_OK")
    QTest::addColumn<QString>("positionFile"); // null: none
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QPoint>("position");
    // Left 1500 and Top 900 in twips are 100 and 60 pixels.
    QTest::newRow("stored place") << true << QString() << u"1500"_s << u"900"_s << QPoint(100, 60);
    // A stored Left of 0 counts as no place.
    QTest::newRow("stored left 0 goes to the corner")
        << true << QString() << u"0"_s << u"900"_s << QPoint(0, 0);
    QTest::newRow("off the screen goes to the corner")
        << true << QString() << u"99000"_s << u"900"_s << QPoint(0, 0);
    QTest::newRow("a stored place that is no number goes to the corner")
        << true << QString() << u"left"_s << u"top"_s << QPoint(0, 0);
    // Without saved settings the stored 3000s are ignored and options.def is read, one number per
    // line.
    QTest::newRow("first run reads the old position file")
        << false << u"1500\r\n900\r\n"_s << u"3000"_s << u"3000"_s << QPoint(100, 60);
    QTest::newRow("first run without a position file goes to the corner")
        << false << QString() << u"3000"_s << u"3000"_s << QPoint(0, 0);
}

void TestOptions::placement()
{
    QFETCH(bool, saved);
    QFETCH(QString, positionFile);
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QPoint, position);
    // The working directory is init's temporary directory, so options.def is written there.
    if (!positionFile.isNull()) {
        QFile file(u"options.def"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(positionFile.toLatin1());
    }
    ClientFixture c([&](fakes::Services &fx) {
        fx.settings.values[{u"Options"_s, u"Left"_s}] = left;
        fx.settings.values[{u"Options"_s, u"Top"_s}] = top;
    });
    // "Yes" marks the settings as saved before, "No" as a first run.
    c.mod.gRegistryOK = saved ? u"Yes"_s : u"No"_s;
    // Opened without a wait, so the position read is the one the dialog set for itself.
    frmOptions *d = c.mod.showTool<frmOptions>();
    QCOMPARE(d->pos(), position);
    // Closing saves the place, in twips.
    d->move(20, 40);
    QVERIFY(d->close());
    // 20 and 40 pixels are saved as 300 and 600 twips.
    QCOMPARE(c.fx.settings.values.value({u"Options"_s, u"Left"_s}), u"300"_s);
    QCOMPARE(c.fx.settings.values.value({u"Options"_s, u"Top"_s}), u"600"_s);
}

namespace {

// Where each window of a class stood when it was first shown: a window placed only after it
// is on screen is placed by the window manager first.
struct ShownAt : QObject
{
    explicit ShownAt(const char *className)
        : m_className(className)
    {
        // Filters the events of every object in the application for as long as this object lives.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The position is read at the Show event, before any later move.
        if (event->type() == QEvent::Show && watched->inherits(m_className))
            places << static_cast<QWidget *>(watched)->pos();
        // Returning false lets every event go on to its target.
        return false;
    }
    QList<QPoint> places;

private:
    // Only the pointer is kept, so the name must outlive the filter; the test passes a string
    // literal.
    const char *m_className;
};

} // namespace

void TestOptions::boardColorsButton()
{
    ClientFixture c;
    frmOptions *d = openOptions(c);
    d->move(70, 50);
    ShownAt shown("frmBoardColors");
    clickAll(*d, u"cmdBoard"_s);
    auto *colours = c.mod.firstWindow<frmBoardColors>();
    QVERIFY(colours);
    // Exactly one showing, already at the options dialog's position, 70, 50.
    QCOMPARE(shown.places, QList<QPoint>{QPoint(70, 50)});
    QCOMPARE(colours->pos(), QPoint(70, 50));
    // The options dialog stays open.
    QVERIFY(c.mod.firstWindow<frmOptions>());
    // Asked again from elsewhere, the open dialog moves there.
    d->move(90, 60);
    clickAll(*d, u"cmdBoard"_s);
    // The second click reuses the open dialog and moves it to the options dialog's new place.
    QCOMPARE(c.mod.firstWindow<frmBoardColors>(), colours);
    QCOMPARE(colours->pos(), QPoint(90, 60));
}

void TestOptions::looks()
{
    ClientFixture c;
    c.mod.gMainFont = u"DejaVu Sans Mono"_s;
    c.window->handle = u"GuestAAAA"_s;
    c.window->password = u"secret"_s;
    // Ten quick commands, the first "sought" and the rest "games", fill the Tell boxes with text.
    for (int i = 0; i < 10; ++i)
        c.mod.gQuickCommands[size_t(i)] = i == 0 ? u"sought"_s : u"games"_s;
    frmOptions *d = openOptions(c);
    // No caption is cut off.
    for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
        QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->objectName()));
    for (QLabel *l : d->findChildren<QLabel *>())
        QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(l->objectName()));
    // With QUORV_SCREENSHOT_DIR set, a picture of the dialog is saved there as options.png.
    if (const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR"); !dir.isEmpty())
        QVERIFY(d->grab().save(dir + u"/options.png"_s));
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
