/*
 * Builds the options dialog's controls group by group, fills them from the shared settings, and
 * writes them back when OK is pressed. The constructor runs buildControls, which makes each group
 * box and connects its handlers, and only then formLoad. That order lets the loading code fire the
 * text handlers, while m_loading keeps the sound previews quiet during the fill. Colour and font
 * choices live in m_samples and show on the sample panels until OK copies them into the settings.
 * OK then restyles the open windows and closes the dialog.
 */
#include "tools/frmoptions.h"

#include <initializer_list>
#include <tuple>

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "board/frmboardcolors.h"
#include "board/frmchessboard.h"
#include "session/frmchessclient.h"
#include "session/modchess.h"
#include "tools/frmchat.h"
#include "tools/frmchesshelp.h"
#include "tools/toolwindows.h"
#include "widgets/bgrcolor.h"
#include "widgets/commandline.h"

using namespace Qt::StringLiterals;
using optionvalues::ConsoleScheme;

namespace {

// An on/off setting held as a number is on for any value other than 0.
Qt::CheckState ticked(int value)
{
    // For example, a stored 2 or -1 ticks the box just as 1 does.
    return value != 0 ? Qt::Checked : Qt::Unchecked;
}

int onOff(const QCheckBox *box)
{
    // Writes back only 0 or 1, so a stored -1 becomes 1 once OK is pressed.
    return box->isChecked() ? 1 : 0;
}

// A row of a caption and a text box.
void captionRow(QGridLayout *grid, int at, const QString &caption, const QString &labelName,
                QLineEdit *box, const QString &boxName)
{
    // The grid's parent widget is the group box, so the caption belongs to the same frame as the
    // box.
    auto *label = new QLabel(caption, grid->parentWidget());
    label->setObjectName(labelName);
    box->setObjectName(boxName);
    grid->addWidget(label, at, 0);
    grid->addWidget(box, at, 1);
}

// Two option buttons side by side in their own frame, one choice between them.
void optionPair(std::array<QRadioButton *, 2> &options, const QString &objectName,
                const QString &first, const QString &second, QGroupBox *frame)
{
    // The QButtonGroup makes the two buttons exclusive within this frame only, so each pair keeps
    // its own choice; the buttons are named objectName followed by 0 and 1.
    auto *layout = new QHBoxLayout(frame);
    auto *buttons = new QButtonGroup(frame);
    const std::array<QString, 2> captions{first, second};
    for (size_t i = 0; i < 2; ++i) {
        options[i] = new QRadioButton(captions[i], frame);
        options[i]->setObjectName(objectName + QString::number(i));
        buttons->addButton(options[i]);
        layout->addWidget(options[i]);
    }
}

// A control, the name it is found by, and its cell in a grid.
struct Cell
{
    QWidget *control;
    // A UTF-16 pointer lets each entry take a u"..." literal directly.
    const char16_t *name;
    int row;
    int column;
    // The number of grid columns the control spans; the misc check boxes use 3 to run across the
    // caption, the box and the unit.
    int columns = 1;
};

void placeNamed(QGridLayout *grid, std::initializer_list<Cell> cells)
{
    for (const Cell &cell : cells) {
        cell.control->setObjectName(QString::fromUtf16(cell.name));
        grid->addWidget(cell.control, cell.row, cell.column, 1, cell.columns);
    }
}

// Frames one under the other, the room left over below them.
QVBoxLayout *column(std::initializer_list<QWidget *> frames)
{
    auto *layout = new QVBoxLayout;
    for (QWidget *frame : frames)
        layout->addWidget(frame);
    // The stretch takes up spare height, so shorter columns keep their frames at the top.
    layout->addStretch();
    return layout;
}

} // namespace

frmOptions::frmOptions(modChess &mod)
    : ToolWindow(mod, u"frmOptions"_s)
    , txtHandle(new QLineEdit(this))
    , txtPassword(new QLineEdit(this))
    , txtICS_IP(new QLineEdit(this))
    , txtPort(new QLineEdit(this))
    , cboDefaults(new QComboBox(this))
    , picMain(new QFrame(this))
    , lblMain(new QLabel(u"Main Window"_s, picMain))
    , lblTellRec(new QLabel(u"Tell Text"_s, picMain))
    , lblCopy(new QLabel(u"Copy Text"_s, picMain))
    , lblShout(new QLabel(u"Shout Text"_s, picMain))
    , lblType(new QLabel(u" Typing Bar"_s, this))
    , cmdBkGn(new QPushButton(u"Main BackGnd"_s, this))
    , cmdBar(new QPushButton(u"Bar BackGnd"_s, this))
    , cmdMain(new QPushButton(u"Change"_s, this))
    , cmdTell(new QPushButton(u"Change"_s, this))
    , cmdCopy(new QPushButton(u"Change"_s, this))
    , cmdShout(new QPushButton(u"Change"_s, this))
    , cmdType(new QPushButton(u"Change"_s, this))
    , chkSounds(new QCheckBox(u"Use Sounds"_s, this))
    , chkMoves(new QCheckBox(u"Moves"_s, this))
    , chkGame(new QCheckBox(u"Game Start / End"_s, this))
    , chkArrival(new QCheckBox(u"Arrival"_s, this))
    , chkTell(new QCheckBox(u"Tell"_s, this))
    , chkPreMove(new QCheckBox(u"Pre-Move"_s, this))
    , chkDrag(new QCheckBox(u"Drag Mode"_s, this))
    , cboSlip(new QComboBox(this))
    , lblSlip(new QLabel(u"Anti-Mouse Slip"_s, this))
    , chkSeekOff(new QCheckBox(u"Seek Off During Games"_s, this))
    , chkQueen(new QCheckBox(u"Always Promote to Queen"_s, this))
    , chkCnfResign(new QCheckBox(u"Confirm Resign / Draw"_s, this))
    , txtWarn(new QLineEdit(this))
    , cmdBoard(new QPushButton(u"Board Colors"_s, this))
    , cmdOK(new QPushButton(u"OK"_s, this))
    , cmdCancel(new QPushButton(u"Cancel"_s, this))
{
    // The fixed-size hint keeps the Windows frame from offering a resize border.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(u"Options"_s);
    buildControls();
    // Done after buildControls so the layouts can report a size; the dialog cannot be resized
    // afterwards.
    setFixedSize(sizeHint());
    // Comes last because it relies on the handlers that the build steps connect.
    formLoad();
}

// ---------------------------------------------------------------------------------------------
// Controls: one step per group, then the groups in three columns over the buttons. The tab key
// goes through the controls made with the dialog first, then through those a step makes itself
// (the command boxes, the option buttons) in the order the steps run.

void frmOptions::buildControls()
{
    QGroupBox *user = buildUserGroup();
    QGroupBox *commands = buildCommandGroup();
    QGroupBox *server = buildServerGroup();
    QGroupBox *colours = buildColourGroup();
    QGroupBox *seek = buildSeekGroup();
    QGroupBox *sounds = buildSoundGroup();
    QGroupBox *moving = buildMovingGroup();
    QGroupBox *misc = buildMiscGroup();
    QHBoxLayout *bottom = buildButtonRow();

    auto *columns = new QHBoxLayout;
    // The groups are all built before any column is laid out, so the build order sets the tab
    // order that the section comment describes.
    columns->addLayout(column({user, commands, server}));
    columns->addLayout(column({colours, seek, misc}));
    columns->addLayout(column({sounds, moving}));
    auto *whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    whole->addLayout(bottom);
}

QGroupBox *frmOptions::buildUserGroup()
{
    auto *user = new QGroupBox(u"User"_s, this);
    auto *grid = new QGridLayout(user);
    captionRow(grid, 0, u"Handle"_s, u"lblHandle"_s, txtHandle, u"txtHandle"_s);
    captionRow(grid, 1, u"Password"_s, u"lblPassword"_s, txtPassword, u"txtPassword"_s);
    txtPassword->setEchoMode(QLineEdit::Password);
    return user;
}

QGroupBox *frmOptions::buildCommandGroup()
{
    auto *commands = new QGroupBox(u"Button Commands"_s, this);
    auto *grid = new QGridLayout(commands);
    grid->setVerticalSpacing(2);
    // The captions count from 1 and the object names from 0; for example, i = 0 gives the caption
    // "1" with the names lblTell0 and txtTell0.
    for (size_t i = 0; i < txtTell.size(); ++i) {
        txtTell[i] = new QLineEdit(commands);
        captionRow(grid, int(i), QString::number(i + 1), u"lblTell%1"_s.arg(i), txtTell[i],
                   u"txtTell%1"_s.arg(i));
    }
    return commands;
}

QGroupBox *frmOptions::buildServerGroup()
{
    auto *server = new QGroupBox(u"Server"_s, this);
    auto *grid = new QGridLayout(server);
    captionRow(grid, 0, u"IP Address"_s, u"Label1"_s, txtICS_IP, u"txtICS_IP"_s);
    captionRow(grid, 1, u"Port"_s, u"Label2"_s, txtPort, u"txtPort"_s);
    // These handlers write to the settings on every keystroke. Because they are connected before
    // formLoad, loading the boxes also writes the same values back.
    connect(txtICS_IP, &QLineEdit::textChanged, this, &frmOptions::txtICS_IP_Change);
    connect(txtPort, &QLineEdit::textChanged, this, &frmOptions::txtPort_Change);
    return server;
}

// "Text Colors": the samples with their colour buttons, and the ready-made schemes.
QGroupBox *frmOptions::buildColourGroup()
{
    auto *colours = new QGroupBox(u"Text Colors"_s, this);
    auto *grid = new QGridLayout(colours);
    cboDefaults->setObjectName(u"cboDefaults"_s);
    cboDefaults->addItems(
        {u"Defaults"_s, u"Black"_s, u"Pastel"_s, u"White"_s, u"FixedSys"_s, u"Lucida"_s});
    cboDefaults->setToolTip(u"Allows changing to standard color and font schemes "_s);
    buildSamples();
    // Each button picks one colour of the samples.
    using Colour = int ConsoleScheme::*;
    const std::array<std::tuple<QPushButton *, QStringView, Colour>, 7> buttons{
        {{cmdBkGn, u"cmdBkGn", &ConsoleScheme::background},
         {cmdBar, u"cmdBar", &ConsoleScheme::barBackground},
         {cmdMain, u"cmdMain", &ConsoleScheme::main},
         {cmdTell, u"cmdTell", &ConsoleScheme::tell},
         {cmdCopy, u"cmdCopy", &ConsoleScheme::copy},
         {cmdShout, u"cmdShout", &ConsoleScheme::shout},
         {cmdType, u"cmdType", &ConsoleScheme::type}}};
    for (const auto &button : buttons) {
        // std::get by type works here because the three element types of each tuple are all
        // different.
        const Colour colour = std::get<Colour>(button);
        std::get<QPushButton *>(button)->setObjectName(std::get<QStringView>(button).toString());
        connect(std::get<QPushButton *>(button), &QPushButton::clicked, this,
                [this, colour] { pickSample(colour); });
    }
    auto *changes = new QVBoxLayout;
    changes->setSpacing(0);
    for (QPushButton *b : {cmdMain, cmdTell, cmdCopy, cmdShout})
        changes->addWidget(b);
    // The scheme list spans both grid columns above the console sample and its four "Change"
    // buttons.
    grid->addWidget(cboDefaults, 0, 0, 1, 2);
    grid->addWidget(picMain, 1, 0);
    grid->addLayout(changes, 1, 1);
    grid->addWidget(lblType, 2, 0);
    grid->addWidget(cmdType, 2, 1);
    grid->addWidget(cmdBkGn, 3, 0);
    grid->addWidget(cmdBar, 3, 1);
    // activated fires only on a user choice, including a choice of the item already shown, so each
    // pick applies that preset again.
    connect(cboDefaults, &QComboBox::activated, this, &frmOptions::cboDefaults_Click);
    return colours;
}

// The console sample (its four kinds of text) and the typing bar sample, each a sunken panel.
void frmOptions::buildSamples()
{
    nameControls({{picMain, u"picMain"},
                  {lblMain, u"lblMain"},
                  {lblTellRec, u"lblTellRec"},
                  {lblCopy, u"lblCopy"},
                  {lblShout, u"lblShout"},
                  {lblType, u"lblType"}});
    // Auto-fill lets the palette's Window colour paint the panel, which showSamples relies on for
    // the backgrounds.
    for (QFrame *panel : std::initializer_list<QFrame *>{picMain, lblType}) {
        panel->setAutoFillBackground(true);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
    }
    auto *rows = new QVBoxLayout(picMain);
    rows->setSpacing(0);
    for (QLabel *label : {lblMain, lblTellRec, lblCopy, lblShout})
        rows->addWidget(label);
}

QGroupBox *frmOptions::buildSeekGroup()
{
    auto *seek = new QGroupBox(u"Seek Graph"_s, this);
    auto *row = new QHBoxLayout(seek);
    auto *buttons = new QButtonGroup(seek);
    // White is made first and added first, so it comes before "Text Colors" in the row and in the
    // tab order, even though it sits at index 1.
    optSeekColors[1] = new QRadioButton(u"White"_s, seek);
    optSeekColors[0] = new QRadioButton(u"Text Colors"_s, seek);
    for (size_t i : {size_t(1), size_t(0)}) {
        optSeekColors[i]->setObjectName(u"optSeekColors%1"_s.arg(i));
        buttons->addButton(optSeekColors[i]);
        row->addWidget(optSeekColors[i]);
    }
    // This is the default until formLoad applies the stored choice.
    optSeekColors[1]->setChecked(true);
    return seek;
}

// "Sounds", with the notifications and the three choices between a beep and a wave file.
QGroupBox *frmOptions::buildSoundGroup()
{
    auto *sounds = new QGroupBox(u"Sounds"_s, this);
    auto *rows = new QVBoxLayout(sounds);
    chkSounds->setObjectName(u"chkSounds"_s);
    rows->addWidget(chkSounds);
    rows->addWidget(buildNotificationGroup(sounds));
    auto *moves = new QGroupBox(u"Moves"_s, sounds);
    auto *start = new QGroupBox(u"Game Start/End"_s, sounds);
    auto *tell = new QGroupBox(u"Tell"_s, sounds);
    optionPair(optMoves, u"optMoves"_s, u"Ding"_s, u"Clop"_s, moves);
    optionPair(optStart, u"optStart"_s, u"Ding"_s, u"Clang"_s, start);
    optionPair(optTell, u"optTell"_s, u"Ding"_s, u"Whistle"_s, tell);
    // Index 1, the wave, is the default choice. formLoad switches a group to "Ding" only when its
    // stored mode lacks bit 2.
    for (auto *options : {&optMoves, &optStart, &optTell})
        (*options)[1]->setChecked(true);
    rows->addWidget(moves);
    rows->addWidget(start);
    rows->addWidget(tell);
    // Connected after the default choices are made, so setting those defaults plays nothing.
    connectSoundPreviews();
    return sounds;
}

QGroupBox *frmOptions::buildNotificationGroup(QGroupBox *sounds)
{
    auto *notifications = new QGroupBox(u"Notifications"_s, sounds);
    placeNamed(new QGridLayout(notifications), {{chkMoves, u"chkMoves", 0, 0},
                                                {chkGame, u"chkGame", 0, 1},
                                                {chkArrival, u"chkArrival", 1, 0},
                                                {chkTell, u"chkTell", 1, 1}});
    return notifications;
}

// Ticking a notification, or choosing between its beep and its wave, lets the user hear it.
void frmOptions::connectSoundPreviews()
{
    connect(chkMoves, &QCheckBox::toggled, this,
            [this](bool on) { preview(on, optMoves[1], u"capture.wav"_s); });
    connect(chkGame, &QCheckBox::toggled, this,
            [this](bool on) { preview(on, optStart[1], u"fitebell.wav"_s); });
    connect(chkTell, &QCheckBox::toggled, this,
            [this](bool on) { preview(on, optTell[1], u"whistle.wav"_s); });
    connect(chkArrival, &QCheckBox::toggled, this,
            [this](bool on) { preview(on, nullptr, QString()); });
    const std::array<std::pair<std::array<QRadioButton *, 2> *, QString>, 3> choices{
        {{&optMoves, u"move.wav"_s}, {&optStart, u"fitebell.wav"_s}, {&optTell, u"whistle.wav"_s}}};
    for (const auto &choice : choices) {
        QRadioButton *wave = (*choice.first)[1];
        const QString file = choice.second;
        // Both buttons of a pair are connected, but only the newly selected one passes true, so
        // each switch previews once. The preview plays even when the notification box is unticked.
        for (QRadioButton *option : *choice.first) {
            connect(option, &QRadioButton::toggled, this, [this, wave, file](bool selected) {
                if (selected)
                    previewChoice(wave, file);
            });
        }
    }
}

QGroupBox *frmOptions::buildMovingGroup()
{
    auto *moving = new QGroupBox(u"Moving"_s, this);
    cboSlip->addItems({u"Inactive"_s, u"150 mSec"_s, u"200 mSec"_s, u"250 mSec"_s, u"300 mSec"_s,
                       u"400 mSec"_s, u"500 mSec"_s, u"750 mSec"_s, u"1 Sec"_s, u"2 Sec"_s,
                       u"5 Sec"_s, u"Infinite"_s});
    cboSlip->setToolTip(u"Mouse-up delay time for moves.  Defeated with right-click"_s);
    placeNamed(new QGridLayout(moving), {{chkPreMove, u"chkPreMove", 0, 0},
                                         {chkDrag, u"chkDrag", 0, 1},
                                         {lblSlip, u"lblSlip", 1, 0},
                                         {cboSlip, u"cboSlip", 1, 1}});
    // Toggling fires only on a change. For that reason formLoad also sets the enabled state
    // directly.
    connect(chkDrag, &QCheckBox::toggled, this, [this](bool on) {
        cboSlip->setEnabled(on);
        lblSlip->setEnabled(on);
    });
    return moving;
}

QGroupBox *frmOptions::buildMiscGroup()
{
    auto *misc = new QGroupBox(u"Misc"_s, this);
    auto *grid = new QGridLayout(misc);
    auto *label3 = new QLabel(u"Warning below"_s, misc);
    auto *label4 = new QLabel(u"sec"_s, misc);
    // The box is wide enough for six digits plus 12 pixels of margin.
    txtWarn->setMaximumWidth(txtWarn->fontMetrics().horizontalAdvance(u"000000"_s) + 12);
    placeNamed(grid, {{chkSeekOff, u"chkSeekOff", 0, 0, 3},
                      {chkQueen, u"chkQueen", 1, 0, 3},
                      {chkCnfResign, u"chkCnfResign", 2, 0, 3},
                      {label3, u"Label3", 3, 0},
                      {txtWarn, u"txtWarn", 3, 1},
                      {label4, u"Label4", 3, 2}});
    connect(txtWarn, &QLineEdit::textChanged, this, &frmOptions::txtWarn_Change);
    return misc;
}

// "Board Colors" at the left, "OK" and "Cancel" at the right.
QHBoxLayout *frmOptions::buildButtonRow()
{
    nameControls({{cmdBoard, u"cmdBoard"}, {cmdOK, u"cmdOK"}, {cmdCancel, u"cmdCancel"}});
    cmdOK->setDefault(true);
    connect(cmdBoard, &QPushButton::clicked, this, &frmOptions::cmdBoard_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    // Cancel only closes the dialog, so the copies in m_samples and the controls are dropped. Any
    // server, port or warning text already typed has been stored by then.
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    auto *row = new QHBoxLayout;
    row->addWidget(cmdBoard);
    row->addStretch();
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    return row;
}

// ---------------------------------------------------------------------------------------------
// Opening and placement

void frmOptions::formLoad()
{
    // Keeps preview from playing while the check boxes and option buttons are set below.
    m_loading = true;
    usePlacement(u"Options"_s, u"options.def"_s, placement::Keys::Position);

    for (size_t i = 0; i < txtTell.size(); ++i)
        txtTell[i]->setText(m_mod.gQuickCommands[i]);
    frmChessClient *main = m_mod.mainWindow();
    // Without a main window, the handle and password boxes stay empty.
    if (main) {
        txtHandle->setText(main->storedHandle());
        txtPassword->setText(main->storedPassword());
    }
    // Their change handlers run and write the same values back.
    txtICS_IP->setText(m_mod.gIP);
    txtPort->setText(QString::number(m_mod.gPort));

    chkPreMove->setCheckState(ticked(m_mod.gPreMoveOK));
    chkQueen->setCheckState(ticked(m_mod.gAutoQueen));
    chkCnfResign->setCheckState(ticked(m_mod.gConfirmResign));
    chkSeekOff->setCheckState(ticked(m_mod.gSeekOff));

    m_samples = {m_mod.gColorBackground, m_mod.gColorBarBackgnd, m_mod.gColorMain,
                 m_mod.gColorTell,       m_mod.gColorCopy,       m_mod.gColorType,
                 m_mod.gColorShout,      m_mod.gMainFont};
    // Must follow the m_samples assignment, since the samples are painted from it.
    showSamples();

    // Bit 1 of a sound mode is the notification on/off flag. For example, a gSoundMove of 3 ticks
    // "Moves" and keeps "Clop", while 1 ticks it and selects "Ding".
    chkMoves->setCheckState(ticked(m_mod.gSoundMove & 1));
    chkGame->setCheckState(ticked(m_mod.gSoundStart & 1));
    chkTell->setCheckState(ticked(m_mod.gSoundTell & 1));
    chkArrival->setCheckState(ticked(m_mod.gSoundArrive & 1));
    chkSounds->setCheckState(ticked(m_mod.gSoundOn));
    const std::array<std::pair<std::array<QRadioButton *, 2> *, int>, 3> groups{
        {{&optMoves, m_mod.gSoundMove},
         {&optStart, m_mod.gSoundStart},
         {&optTell, m_mod.gSoundTell}}};
    // Bit 2 set keeps the default wave choice; clear selects "Ding".
    for (const auto &[options, mode] : groups) {
        if ((mode & 2) == 0)
            (*options)[0]->setChecked(true);
    }

    // An index the list does not hold leaves "Inactive" chosen.
    if (m_mod.gMouseSlip >= 0 && m_mod.gMouseSlip < cboSlip->count())
        cboSlip->setCurrentIndex(m_mod.gMouseSlip);
    chkDrag->setCheckState(ticked(m_mod.gDragMode));
    // Set directly because setCheckState does not emit toggled when the box is already in that
    // state; for example, a stored 0 would otherwise leave the list enabled.
    cboSlip->setEnabled(chkDrag->isChecked());
    lblSlip->setEnabled(chkDrag->isChecked());

    // Any nonzero stored value, such as -1, selects "White".
    optSeekColors[m_mod.gSeekColor != 0 ? 1 : 0]->setChecked(true);
    // This fires txtWarn_Change, which stores the value parsed back from this text.
    txtWarn->setText(QString::number(m_mod.gWarnTime));
    // Cleared only after every control is set, so later user changes can play their previews
    // again.
    m_loading = false;
}

// ---------------------------------------------------------------------------------------------
// Samples

void frmOptions::showSamples()
{
    QPalette console = picMain->palette();
    // The console background fills picMain; each label's text colour is set in the loop below.
    console.setColor(QPalette::Window, colorOf(m_samples.background));
    picMain->setPalette(console);
    const std::array<std::pair<QLabel *, int>, 5> texts{{{lblMain, m_samples.main},
                                                         {lblTellRec, m_samples.tell},
                                                         {lblCopy, m_samples.copy},
                                                         {lblShout, m_samples.shout},
                                                         {lblType, m_samples.type}}};
    // A font the machine lacks shows as its fixed-width font; the name is kept for OK.
    const QFont font = CommandLine::consoleFont(m_samples.font);
    for (const auto &[label, colour] : texts) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colorOf(colour));
        // The typing bar sample is a panel of its own, so it takes the bar background instead of
        // the console background.
        if (label == lblType)
            p.setColor(QPalette::Window, colorOf(m_samples.barBackground));
        label->setPalette(p);
        label->setFont(font);
    }
}

bool frmOptions::zPickColor(int &bgr)
{
    // bgr may be a field of this window, which must still exist when the answer comes.
    const QPointer<frmOptions> self(this);
    // The dialog starts from the current colour. When nothing is chosen, bgr is left unchanged.
    const std::optional<int> chosen = m_mod.platform().dialogs.color(bgr);
    if (!self || !chosen)
        return false;
    bgr = *chosen;
    return true;
}

void frmOptions::pickSample(int ConsoleScheme::*colour)
{
    // The samples are repainted only when a colour was picked. The settings remain untouched until
    // OK.
    if (zPickColor(m_samples.*colour))
        showSamples();
}

void frmOptions::cboDefaults_Click(int index)
{
    // applyPreset rewrites m_samples in place for the chosen scheme. Any answer other than White
    // or TextColors leaves the seek choice as it is.
    const optionvalues::SeekChoice seek = optionvalues::applyPreset(index, m_samples);
    if (seek == optionvalues::SeekChoice::White)
        optSeekColors[1]->setChecked(true);
    else if (seek == optionvalues::SeekChoice::TextColors)
        optSeekColors[0]->setChecked(true);
    showSamples();
}

// ---------------------------------------------------------------------------------------------
// Sound previews: the raw player, whatever "Use Sounds" says; nothing while the dialog fills.

void frmOptions::preview(bool ticked, QRadioButton *wave, const QString &waveFile)
{
    // An unticked box plays nothing, so only ticking a notification gives a preview.
    if (m_loading || !ticked)
        return;
    // The wave plays only when its option button is the selected one; otherwise, or when there is
    // no button, the preview beeps.
    if (wave && wave->isChecked())
        m_mod.platform().sound.playWave(waveFile);
    else
        m_mod.platform().sound.beep();
}

void frmOptions::previewChoice(QRadioButton *wave, const QString &waveFile)
{
    // Passes true because a choice between beep and wave should be heard whether or not its
    // notification is ticked.
    preview(true, wave, waveFile);
}

// ---------------------------------------------------------------------------------------------
// Fields that take effect as they are typed

void frmOptions::txtICS_IP_Change(const QString &text)
{
    // Stored on every keystroke, even when empty, and not undone by Cancel.
    m_mod.gIP = text;
}

void frmOptions::txtPort_Change(const QString &text)
{
    // A box that holds no port yet (empty, or half typed) keeps the port in use.
    if (const std::optional<int> port = optionvalues::portFromText(text))
        m_mod.gPort = *port;
}

void frmOptions::txtWarn_Change(const QString &text)
{
    // Every change, including an empty box, overwrites the stored warning time with whatever the
    // parser returns.
    m_mod.gWarnTime = optionvalues::warnTimeFromText(text);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void frmOptions::cmdBoard_Click()
{
    // The board colour tool opens at this dialog's position.
    m_mod.showTool<frmBoardColors>(pos());
}

void frmOptions::cmdOK_Click()
{
    frmChessClient *main = m_mod.mainWindow();
    if (main) {
        // The login is stored only when a main window exists, which matches formLoad, where it was
        // read only then.
        main->setStoredLogin(txtHandle->text(), txtPassword->text());
    }
    std::array<QString, 10> commands;
    for (size_t i = 0; i < txtTell.size(); ++i)
        commands[i] = txtTell[i]->text();
    // All ten commands go through setQuickCommands as one array, rather than being written into
    // gQuickCommands directly.
    m_mod.setQuickCommands(commands);

    m_mod.gColorBackground = m_samples.background;
    m_mod.gColorBarBackgnd = m_samples.barBackground;
    m_mod.gColorMain = m_samples.main;
    m_mod.gColorTell = m_samples.tell;
    m_mod.gColorCopy = m_samples.copy;
    m_mod.gColorType = m_samples.type;
    m_mod.gColorShout = m_samples.shout;
    // The colours and font must be stored before the restyling loop below, which reads them back
    // from the settings.
    m_mod.gMainFont = m_samples.font;

    // Every open window takes the new colours and font, in the order the windows opened.
    for (QWidget *window : m_mod.openWindows()) {
        // Only boards, chats and help windows are restyled here; any other window type is skipped.
        // The main window follows the loop.
        if (auto *board = qobject_cast<frmChessBoard *>(window))
            board->applyStyle();
        else if (auto *chat = qobject_cast<frmChat *>(window))
            chat->applyStyle();
        else if (auto *help = qobject_cast<frmChessHelp *>(window))
            help->applyStyle();
    }
    if (main)
        main->applyStyle();

    using optionvalues::soundMode;
    // soundMode packs the tick and the wave choice back into the two bits that formLoad reads.
    m_mod.gSoundStart = soundMode(chkGame->isChecked(), optStart[1]->isChecked());
    m_mod.gSoundMove = soundMode(chkMoves->isChecked(), optMoves[1]->isChecked());
    m_mod.gSoundTell = soundMode(chkTell->isChecked(), optTell[1]->isChecked());
    m_mod.gSoundArrive = onOff(chkArrival);
    m_mod.gSoundOn = onOff(chkSounds);
    // An empty list reports -1, which leaves the stored slip setting unchanged.
    if (cboSlip->currentIndex() >= 0)
        m_mod.gMouseSlip = cboSlip->currentIndex();
    m_mod.gConfirmResign = onOff(chkCnfResign);
    m_mod.gAutoQueen = onOff(chkQueen);
    m_mod.gPreMoveOK = onOff(chkPreMove);
    m_mod.gDragMode = onOff(chkDrag);
    m_mod.gSeekOff = onOff(chkSeekOff);
    m_mod.gSeekColor = optSeekColors[1]->isChecked() ? -1 : 0; // True as the settings hold it

    // Runs after the seek colour is stored above, so each seek window is restyled with the new
    // choice.
    for (frmSeek *seek : m_mod.windowsOf<frmSeek>())
        seek->applyStyle();
    // Closing applies nothing further, since everything has already been written above.
    close();
}
