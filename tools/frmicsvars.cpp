#include "tools/frmicsvars.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "session/logic/awaitedreply.h"
#include "session/modchess.h"
#include "tools/pacedsender.h"

using namespace Qt::StringLiterals;

namespace {

// Which frame each field sits in: 0 "Seek", 1 "Game", 2 "Interface".
constexpr std::array<int, icsvars::kNumbers> kNumberFrame{0, 0, 1, 1, 2, 2, 2};
constexpr std::array<int, icsvars::kSwitches> kSwitchFrame{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                                                           1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0};

} // namespace

frmICSVars::frmICSVars(modChess &mod)
    : ToolWindow(mod, u"frmICSVars"_s)
    , txtPrompt(new QLineEdit(this))
    , lblPrompt(new QLabel(u"Prompt"_s, this))
    , cmdOK(new QPushButton(u"OK"_s, this))
    , cmdCancel(new QPushButton(u"Cancel"_s, this))
    , cmdCurrent(new QPushButton(u"Current"_s, this))
{
    setWindowTitle(u"Variables"_s);
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(4, 4, 4, 4);
    const std::array<QGridLayout *, 3> frames = buildFrames(columns);
    addFields(frames);
    columns->addLayout(buildButtonColumn());
    connect(txtPrompt, &QLineEdit::textChanged, this, &frmICSVars::txtPrompt_Change);
    setUpFormButtons(cmdOK, &frmICSVars::cmdOK_Click, cmdCancel, cmdCurrent, &frmICSVars::zSetDisp);

    // The listing may end while the window is closed; an open window redraws from the state.
    connect(&m_mod.toolStates().vars, &ToolState::changed, this, &frmICSVars::zParseVars);

    // At least the design's client area, more when the font needs it.
    resizeAtLeastTwips(6585, 3705);
    usePlacement(u"ICS_Vars"_s, u"vars.def"_s, placement::Keys::Position);
    // The request starts once the window is on screen.
    QTimer::singleShot(0, this, &frmICSVars::requestVars);
}

// The three frames side by side, each a grid of fields.
std::array<QGridLayout *, 3> frmICSVars::buildFrames(QHBoxLayout *columns)
{
    std::array<QGridLayout *, 3> frames{};
    const std::array<QString, 3> frameNames{u"Seek"_s, u"Game"_s, u"Interface"_s};
    for (int f = 0; f < 3; ++f) {
        auto *box = new QGroupBox(frameNames[f], this);
        box->setObjectName(u"Frame%1"_s.arg(f + 1));
        frames[f] = new QGridLayout(box);
        frames[f]->setContentsMargins(4, 2, 4, 2);
        frames[f]->setVerticalSpacing(0);
        frames[f]->setColumnStretch(1, 1);
        columns->addWidget(box, 0, Qt::AlignTop);
    }
    return frames;
}

// The numbers (a box and its caption a row) and then the switches, each in its frame.
void frmICSVars::addFields(const std::array<QGridLayout *, 3> &frames)
{
    std::array<int, 3> rows{};
    for (int i = 0; i < icsvars::kNumbers; ++i) {
        lblVar[i] = new QLabel(QString::fromUtf16(icsvars::numberVars()[i].caption), this);
        lblVar[i]->setObjectName(u"lblVar%1"_s.arg(i));
        txtVar[i] = new QLineEdit(this);
        txtVar[i]->setObjectName(u"txtVar%1"_s.arg(i));
        txtVar[i]->setMaxLength(6);
        txtVar[i]->setFixedWidth(txtVar[i]->fontMetrics().horizontalAdvance(u"-00000"_s) + 10);
        const int f = kNumberFrame[i];
        frames[f]->addWidget(txtVar[i], rows[f], 0);
        frames[f]->addWidget(lblVar[i], rows[f]++, 1);
        connect(txtVar[i], &QLineEdit::textChanged, this, [this, i] { txtVar_Change(i); });
    }
    for (int j = 0; j < icsvars::kSwitches; ++j) {
        chkVar[j] = new QCheckBox(QString::fromUtf16(icsvars::switchVars()[j].caption), this);
        chkVar[j]->setObjectName(u"chkVar%1"_s.arg(j));
        const int f = kSwitchFrame[j];
        frames[f]->addWidget(chkVar[j], rows[f]++, 0, 1, 2);
        connect(chkVar[j], &QCheckBox::toggled, this, [this, j] { chkVar_Click(j); });
    }
}

// The prompt over the buttons, at the right.
QVBoxLayout *frmICSVars::buildButtonColumn()
{
    nameControls({{txtPrompt, u"txtPrompt"}, {lblPrompt, u"lblPrompt"}});
    auto *right = new QVBoxLayout;
    right->addWidget(lblPrompt);
    right->addWidget(txtPrompt);
    right->addSpacing(8);
    right->addWidget(cmdOK);
    right->addWidget(cmdCancel);
    right->addWidget(cmdCurrent);
    right->addStretch();
    return right;
}

void frmICSVars::requestVars()
{
    // Once the request goes out, nothing of an earlier listing, whole or cut off, is kept for
    // this one.
    modChess &mod = m_mod;
    mod.zRequestListing(ReplyKind::Vars, u"Vars"_s, [&mod] {
        mod.gVarsText.clear();
        mod.gVarsHeaderSeen = false;
    });
}

void frmICSVars::zParseVars()
{
    VarsState &state = m_mod.toolStates().vars;
    icsvars::parseVars(state.text, state.values);
    zSetDisp();
}

void frmICSVars::zSetDisp()
{
    const icsvars::Values &v = m_mod.toolStates().vars.values;
    // Taken before the fields change, so they come out unmarked.
    m_shown = v;
    m_filled = true;
    for (int i = 0; i < icsvars::kNumbers; ++i) {
        txtVar[i]->setText(QString::number(v.vals[i]));
        setMark(lblVar[i], false);
    }
    for (int j = 0; j < icsvars::kSwitches; ++j) {
        chkVar[j]->setChecked(v.flags[j] != 0);
        setMark(chkVar[j], false);
    }
    txtPrompt->setText(v.prompt);
    txtPrompt_Change();
}

// Each field is marked against what this window put in it: the values kept from an earlier
// opening are not what the user sees when the fields were never filled (empty boxes, switches
// off, no prompt).
void frmICSVars::txtVar_Change(int index)
{
    const QString text = txtVar[index]->text();
    setMark(lblVar[index],
            m_filled ? icsvars::numberChanged(text, m_shown.vals[index]) : !text.isEmpty());
}

void frmICSVars::chkVar_Click(int index)
{
    setMark(chkVar[index], (chkVar[index]->isChecked() ? 1 : 0) != m_shown.flags[index]);
}

void frmICSVars::txtPrompt_Change()
{
    setMark(lblPrompt, txtPrompt->text() != m_shown.prompt);
}

bool frmICSVars::zSendChanges()
{
    icsvars::Form form;
    for (int i = 0; i < icsvars::kNumbers; ++i) {
        form.numbers[i] = txtVar[i]->text();
        form.numberMarks[i] = isMarked(lblVar[i]);
    }
    for (int j = 0; j < icsvars::kSwitches; ++j) {
        form.ticks[j] = chkVar[j]->isChecked();
        form.switchMarks[j] = isMarked(chkVar[j]);
    }
    form.prompt = txtPrompt->text();
    form.promptMark = isMarked(lblPrompt);
    const icsvars::Changes changes = icsvars::changes(form);
    if (!changes.refused.isEmpty()) {
        m_mod.platform().dialogs.message(u"Not a whole number: "_s + changes.refused.join(u", "_s)
                                         + u". Nothing was sent."_s);
        return false;
    }
    if (changes.lines.isEmpty())
        return true;
    if (!m_mod.isConnected()) {
        m_mod.platform().dialogs.message(u"Not connected: the changes were not sent."_s);
        return false;
    }
    m_mod.pacedSender().sendSequence(changes.lines);
    if (!changes.newPrompt.isEmpty())
        m_mod.gPrompt = changes.newPrompt;
    return true;
}

void frmICSVars::cmdOK_Click()
{
    if (zSendChanges())
        close();
}

bool frmICSVars::isMarked(const QWidget *field) const
{
    return field->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

void frmICSVars::setMark(QWidget *field, bool marked)
{
    if (isMarked(field) == marked)
        return;
    QPalette p = field->palette();
    p.setColor(QPalette::WindowText, marked ? QColor(Qt::red) : QColor(Qt::black));
    field->setPalette(p);
}
