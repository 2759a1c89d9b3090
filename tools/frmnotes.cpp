#include "tools/frmnotes.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include "session/frmchessclient.h"
#include "session/logic/awaitedreply.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "tools/logic/icsvars.h"
#include "tools/pacedsender.h"

using namespace Qt::StringLiterals;

frmNotes::frmNotes(modChess &mod)
    : ToolWindow(mod, u"frmNotes"_s)
    , cmdOK(new QPushButton(u"OK"_s, this))
    , cmdCancel(new QPushButton(u"Cancel"_s, this))
    , cmdCurrent(new QPushButton(u"Current"_s, this))
    , lblNoReply(new QLabel(this))
{
    // The caption is the variables editor's, as the window has always had it.
    setWindowTitle(u"Variables"_s);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    QPalette tip = palette();
    tip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    for (int i = 0; i < 10; ++i) {
        lblNote[i] = new QLabel(QString::number(i + 1), this);
        lblNote[i]->setObjectName(u"lblNote%1"_s.arg(i));
        lblNote[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtNote[i] = new QLineEdit(this);
        txtNote[i]->setObjectName(u"txtNote%1"_s.arg(i));
        txtNote[i]->setPalette(tip);
        txtNote[i]->setMinimumWidth(textnum::pixelsFromTwips(5235));
        grid->addWidget(lblNote[i], i, 0);
        grid->addWidget(txtNote[i], i, 1);
        connect(txtNote[i], &QLineEdit::textChanged, this, [this, i] { txtNote_Change(i); });
    }
    grid->addWidget(cmdOK, 0, 2);
    grid->addWidget(cmdCancel, 1, 2);
    grid->addWidget(cmdCurrent, 4, 2);
    lblNoReply->setObjectName(u"lblNoReply"_s);
    lblNoReply->setWordWrap(true);
    lblNoReply->hide();
    grid->addWidget(lblNoReply, 10, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    setUpFormButtons(cmdOK, &frmNotes::cmdOK_Click, cmdCancel, cmdCurrent, &frmNotes::zSetDisp);
    connect(&m_mod.toolStates().notes, &ToolState::changed, this, &frmNotes::zParseNotes);
    setEditable(false);

    resizeAtLeastTwips(6585, 3705);
    usePlacement(u"Notes"_s, u"notes.def"_s, placement::Keys::Position);
    QTimer::singleShot(0, this, &frmNotes::requestNotes);
}

void frmNotes::requestNotes()
{
    // The table the reply fills is emptied once the request goes out, so a note the server no
    // longer has comes back empty.
    QPointer<frmNotes> self(this);
    modChess &mod = m_mod;
    const bool sent = mod.zRequestListing(ReplyKind::Notes, u"Fi"_s, [&mod] { mod.gNotes = {}; });
    if (!self)
        return;
    if (!sent) {
        gaveUp(mod.isConnected() ? u"Another reply did not end in time: the notes were not "
                                   u"asked for."_s
                                 : u"Not connected: the notes were not asked for."_s);
        return;
    }
    m_awaiting = true;
    // The main window announces when awaited replies end or are given up; the reply itself
    // comes through the notes' state (zParseNotes), before that announcement.
    if (frmChessClient *main = mod.mainWindow()) {
        connect(main, &frmChessClient::awaitedRepliesChanged, this,
                &frmNotes::awaitedRepliesChanged);
    }
}

void frmNotes::awaitedRepliesChanged()
{
    if (!m_awaiting || m_mod.awaiting(ReplyKind::Notes))
        return;
    gaveUp(m_mod.isConnected() ? u"The server did not send the notes."_s
                               : u"The connection closed before the notes came."_s);
}

// The boxes stay empty and changes are marked against that: with the server's notes unknown, a
// box the user types in is sent, and no note is emptied on the server for a box that was empty
// here. "Current" puts back the notes an earlier opening read, if one did, and marks against
// those.
void frmNotes::gaveUp(const QString &why)
{
    m_awaiting = false;
    lblNoReply->setText(why
                        + u" The boxes do not show the server's notes; OK sends the notes "
                          u"you change."_s);
    lblNoReply->show();
    // The window grows to show the whole text under the boxes.
    if (QLayout *grid = layout(); grid && grid->hasHeightForWidth()) {
        grid->activate();
        resize(width(), std::max(height(), grid->totalHeightForWidth(width())));
    }
    setEditable(true);
}

void frmNotes::zParseNotes()
{
    m_awaiting = false;
    lblNoReply->hide();
    zSetDisp();
    setEditable(true);
}

void frmNotes::zSetDisp()
{
    const auto &notes = m_mod.toolStates().notes.notes;
    for (int i = 0; i < 10; ++i) {
        m_shown[i] = notes[i]; // before the text, so the box comes out unmarked
        txtNote[i]->setText(notes[i]);
        txtNote[i]->setCursorPosition(0); // a long note shows its beginning
    }
}

void frmNotes::txtNote_Change(int index)
{
    QPalette p = lblNote[index]->palette();
    // Against what this window put in the box: the notes kept from an earlier opening are not
    // what the user sees when the boxes were never filled.
    const bool marked = txtNote[index]->text() != m_shown[index];
    p.setColor(QPalette::WindowText, marked ? QColor(Qt::red) : QColor(Qt::black));
    lblNote[index]->setPalette(p);
}

bool frmNotes::isMarked(int index) const
{
    return lblNote[index]->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

bool frmNotes::zSendChanges()
{
    std::array<QString, 10> boxes;
    std::array<bool, 10> marked{};
    for (int i = 0; i < 10; ++i) {
        boxes[i] = txtNote[i]->text();
        marked[i] = isMarked(i);
    }
    const QStringList lines = icsvars::noteChanges(marked, boxes);
    if (lines.isEmpty())
        return true;
    if (!m_mod.isConnected()) {
        m_mod.platform().dialogs.message(u"Not connected: the changes were not sent."_s);
        return false;
    }
    m_mod.pacedSender().sendSequence(lines);
    return true;
}

void frmNotes::cmdOK_Click()
{
    if (zSendChanges())
        close();
}

void frmNotes::setEditable(bool editable)
{
    for (QLineEdit *box : txtNote)
        box->setReadOnly(!editable);
    cmdOK->setEnabled(editable);
    cmdCurrent->setEnabled(editable);
}
