#include "board/frmselfcheck.h"

#include <QCloseEvent>
#include <QMouseEvent>

#include "session/logic/textnum.h"
#include "session/modchess.h"

using namespace Qt::StringLiterals;

namespace {

// Layout in pixels: each frame holds five rows of a label and a count box.
constexpr int kFrameLeft = 4;
constexpr int kFrameWidth = 157;
constexpr int kFrameHeight = 121;
constexpr int kAgainstTop = 24;
constexpr int kByTop = 148;
constexpr int kLabelLeft = 8;
constexpr int kBoxLeft = 124;
constexpr int kBoxWidth = 25;
constexpr int kBoxHeight = 19;
constexpr int kFirstRow = 16;
constexpr int kRowStep = 20;

} // namespace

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
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    chkForced->setObjectName(u"chkForced"_s);
    chkForced->setGeometry(12, 4, 133, 17);
    fraAgainst->setObjectName(u"fraAgainst"_s);
    fraAgainst->setGeometry(kFrameLeft, kAgainstTop, kFrameWidth, kFrameHeight);
    fraBy->setObjectName(u"fraBy"_s);
    fraBy->setGeometry(kFrameLeft, kByTop, kFrameWidth, kFrameHeight);
    buildFrame(fraAgainst, txtAgainst, lblAgainst, u"txtAgainst"_s);
    buildFrame(fraBy, txtBy, lblBy, u"txtBy"_s);
    connect(chkForced, &QCheckBox::toggled, this, &frmSelfCheck::chkForced_Click);
    setFixedSize(164, 270);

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
    for (size_t i = 0; i < boxes.size(); ++i) {
        const int top = kFirstRow + int(i) * kRowStep;
        auto *label = new QLabel(captions[i], frame);
        label->setGeometry(kLabelLeft, top + 1, kBoxLeft - kLabelLeft - 2, kBoxHeight - 2);
        labels[i] = label;
        auto *box = new QLineEdit(frame);
        box->setObjectName(namePrefix + QString::number(i));
        box->setGeometry(kBoxLeft, top, kBoxWidth, kBoxHeight);
        // Every button counts: the right and middle buttons must not open a menu or paste.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->installEventFilter(this);
        label->setBuddy(box);
        connect(box, &QLineEdit::textChanged, this, &frmSelfCheck::zEval);
        boxes[i] = box;
    }
}

QString frmSelfCheck::countAfterClick(const QString &text, Qt::MouseButton button)
{
    if (text.isEmpty())
        return u"0"_s;
    double value = textnum::leadingNumber(text);
    if (button == Qt::LeftButton)
        value += 1;
    else if (value != 0)
        value -= 1;
    return QString::number(value, 'g', 15);
}

bool frmSelfCheck::eventFilter(QObject *watched, QEvent *event)
{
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
    for (size_t i = 0; i < txtAgainst.size(); ++i) {
        if (txtAgainst[i]->text().isEmpty() || txtBy[i]->text().isEmpty())
            return;
    }
    m_mod.gMoveAllowed = true;
}

void frmSelfCheck::chkForced_Click()
{
    m_mod.gMoveAllowed = false;
    zEval();
}

void frmSelfCheck::zReset()
{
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
    m_mod.gMoveAllowed = true;
    m_mod.gSelfCheckOpen = false;
    m_mod.dropWindow(this);
}
