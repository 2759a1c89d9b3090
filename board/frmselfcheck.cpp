/*
 * Builds the "Self Check" window: a "Forced Move" box above two frames, each holding five labelled
 * count boxes. Mouse clicks on a count box never edit it as text; eventFilter turns each press
 * into a new count through countAfterClick, and every text change runs zEval, which can only open
 * the session's move gate (gMoveAllowed). The constructor marks the window open and closes the
 * gate, zReset closes it again, and closing the window reopens it.
 */
#include "board/frmselfcheck.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "session/logic/textnum.h"
#include "session/modchess.h"

using namespace Qt::StringLiterals;

frmSelfCheck::frmSelfCheck(modChess &mod)
    : QWidget(nullptr)
    , chkForced(new QCheckBox(u"Forced Move"_s, this))
    , fraAgainst(new QGroupBox(u"Against me"_s, this))
    , fraBy(new QGroupBox(u"By me"_s, this))
    , m_mod(mod)
{
    setObjectName(u"frmSelfCheck"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(u"Self Check"_s);

    chkForced->setObjectName(u"chkForced"_s);
    fraAgainst->setObjectName(u"fraAgainst"_s);
    fraBy->setObjectName(u"fraBy"_s);
    // buildFrame fills txtAgainst and txtBy; zEval reads both arrays, so both frames are built
    // before any box can change.
    buildFrame(fraAgainst, txtAgainst, lblAgainst, u"txtAgainst"_s);
    buildFrame(fraBy, txtBy, lblBy, u"txtBy"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(chkForced);
    layout->addWidget(fraAgainst);
    layout->addWidget(fraBy);
    connect(chkForced, &QCheckBox::toggled, this, &frmSelfCheck::chkForced_Click);
    // A fixed size that fits the captions in the font in use.
    setFixedSize(sizeHint());

    // The gate stays closed from here until every box holds a count, "Forced Move" is ticked or
    // the window closes.
    mod.registerWindow(this);
    m_mod.gSelfCheckOpen = true;
    m_mod.gMoveAllowed = false;
}

void frmSelfCheck::buildFrame(QGroupBox *frame, std::array<QLineEdit *, 5> &boxes,
                              std::array<QLabel *, 5> &labels, const QString &namePrefix)
{
    static const std::array<QString, 5> captions = {u"Pieces on-take"_s, u"Pawn threats"_s,
                                                    u"Possible pins/skewres"_s, u"Possible forks"_s,
                                                    u"Possible checks"_s};
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 1);
    // A count box holds three digits.
    const int boxWidth = fontMetrics().horizontalAdvance(u"-00"_s) + 12;
    // Box names run from namePrefix plus 0 to namePrefix plus 4, for example txtBy0 to txtBy4.
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto *label = new QLabel(captions[i], frame);
        labels[i] = label;
        auto *box = new QLineEdit(frame);
        box->setObjectName(namePrefix + QString::number(i));
        box->setFixedWidth(boxWidth);
        // Every button counts: the right and middle buttons must not open a menu or paste.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        // Mouse events on each box reach eventFilter first, which is where clicks become counts.
        box->installEventFilter(this);
        label->setBuddy(box);
        // Each change, whether from a click or typed, runs zEval again.
        connect(box, &QLineEdit::textChanged, this, &frmSelfCheck::zEval);
        boxes[i] = box;
        grid->addWidget(label, int(i), 0);
        grid->addWidget(box, int(i), 1);
    }
}

QString frmSelfCheck::countAfterClick(const QString &text, Qt::MouseButton button)
{
    if (text.isEmpty())
        return u"0"_s;
    // Once the box holds text, its count comes from its leading number: "2" and the left button
    // give "3", "2" and the right button "1", "0" and the right button stays "0".
    double value = textnum::leadingNumber(text);
    if (button == Qt::LeftButton)
        value += 1;
    else if (value != 0)
        value -= 1;
    // The 'g' format with 15 digits writes whole counts without a decimal point or exponent.
    return QString::number(value, 'g', 15);
}

bool frmSelfCheck::eventFilter(QObject *watched, QEvent *event)
{
    // Watched objects other than line edits pass straight through.
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    // The second click of a double click comes as a double-click event, and counts as well.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        box->setText(countAfterClick(box->text(), button));
        // The left button also places the caret; the others do nothing more.
        return button != Qt::LeftButton;
    }
    // A release by any button but the left is swallowed, as its press was.
    if (event->type() == QEvent::MouseButtonRelease)
        return static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton;
    return QWidget::eventFilter(watched, event);
}

void frmSelfCheck::zEval()
{
    if (chkForced->isChecked()) {
        m_mod.gMoveAllowed = true;
        return;
    }
    // One empty box on either side leaves the gate as it is; zEval never closes it.
    for (size_t i = 0; i < txtAgainst.size(); ++i) {
        if (txtAgainst[i]->text().isEmpty() || txtBy[i]->text().isEmpty())
            return;
    }
    m_mod.gMoveAllowed = true;
}

void frmSelfCheck::chkForced_Click()
{
    // zEval only opens the gate, so unticking "Forced Move" must close it first; with one box
    // still empty it then stays closed.
    m_mod.gMoveAllowed = false;
    zEval();
}

void frmSelfCheck::zReset()
{
    // Unticking and clearing the boxes fire toggled and textChanged, which run zEval; the
    // assignment at the end closes the gate whatever those runs set.
    chkForced->setChecked(false);
    for (size_t i = 0; i < txtAgainst.size(); ++i) {
        txtAgainst[i]->clear();
        txtBy[i]->clear();
    }
    m_mod.gMoveAllowed = false;
}

void frmSelfCheck::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The gate opens on closing, so boards are not left waiting on a window that is gone.
    m_mod.gMoveAllowed = true;
    m_mod.gSelfCheckOpen = false;
    m_mod.dropWindow(this);
}
