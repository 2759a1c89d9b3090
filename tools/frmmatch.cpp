/*
 * The match and seek dialog builds its controls, places them in twips and widens them for the
 * font, then fills them from the stored fields in the settings or the legacy "match.def" file and
 * lays itself out for the mode in gMatchMode. zOpen sets that mode before showing and lays the
 * window out again, so an open window can switch mode. The fields live in modChess's matchFields,
 * which m_fields refers to. OK checks the numbers the request carries, copies the controls into
 * those fields and sends one request line when connected. Closing saves the position, then the
 * fields and the last opponent.
 */
#include "tools/frmmatch.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>

#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "widgets/textfit.h"

using namespace Qt::StringLiterals;
using textnum::pixelsFromTwips;
using textnum::rectFromTwips;

namespace {

const QString kSection = u"Match"_s;
const QString kDefFile = u"match.def"_s;
constexpr int kClientWidth = 4140;
constexpr int kClientHeight = 3090;
// applyMode takes this from every frame's top and from the height: seek mode puts the frames at
// 120 and 1140 twips instead of 480 and 1500, and the window at 2730 twips high instead of 3090.
constexpr int kSeekShift = 360; // seek mode has no opponent row

} // namespace

frmMatch::frmMatch(modChess &mod)
    : ToolWindow(mod, u"frmMatch"_s)
    , lblOpp(new QLabel(u"Opponent"_s, this))
    , txtOpp(new QLineEdit(this))
    , fraTiming(new QGroupBox(u"Timing"_s, this))
    , lblTime(new QLabel(u"Initial Time"_s, fraTiming))
    , txtTime(new QLineEdit(u"2"_s, fraTiming))
    , lblInc(new QLabel(u"Increment"_s, fraTiming))
    , txtInc(new QLineEdit(u"12"_s, fraTiming))
    , fraRating(new QGroupBox(u"Rating"_s, this))
    , Label2(new QLabel(u"Minimum"_s, fraRating))
    , txtMin(new QLineEdit(u"0"_s, fraRating))
    , Label1(new QLabel(u"Maximum"_s, fraRating))
    , txtMax(new QLineEdit(u"9999"_s, fraRating))
    , fraSettings(new QGroupBox(u"Settings"_s, this))
    , chkRated(new QCheckBox(u"Rated"_s, fraSettings))
    , cboColor(new QComboBox(fraSettings))
    , cboType(new QComboBox(fraSettings))
    , chkServer(new QCheckBox(u"Use Server Setting"_s, fraSettings))
    , cmdOK(new QPushButton(u"OK"_s, fraSettings))
    , cmdCancel(new QPushButton(u"Cancel"_s, fraSettings))
    , m_fields(mod.matchFields)
{
    setWindowTitle(u"Match"_s);
    nameControls({{lblOpp, u"lblOpp"},
                  {txtOpp, u"txtOpp"},
                  {fraTiming, u"fraTiming"},
                  {lblTime, u"lblTime"},
                  {txtTime, u"txtTime"},
                  {lblInc, u"lblInc"},
                  {txtInc, u"txtInc"},
                  {fraRating, u"fraRating"},
                  {Label2, u"Label2"},
                  {txtMin, u"txtMin"},
                  {Label1, u"Label1"},
                  {txtMax, u"txtMax"},
                  {fraSettings, u"fraSettings"},
                  {chkRated, u"chkRated"},
                  {cboColor, u"cboColor"},
                  {cboType, u"cboType"},
                  {chkServer, u"chkServer"},
                  {cmdOK, u"cmdOK"},
                  {cmdCancel, u"cmdCancel"}});
    setUpSettings();
    placeControls();

    connect(chkServer, &QCheckBox::toggled, this, &frmMatch::chkServer_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMatch::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMatch::cmdCancel_Click);

    // Last, because applyMode sizes the window with m_extraWidth, which placeControls has already
    // set through fitTexts.
    formLoad();
}

// Rated by default; colour and type are lists that also take typed text.
void frmMatch::setUpSettings()
{
    chkRated->setChecked(true);
    for (QComboBox *box : {cboColor, cboType}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    cboColor->addItems(matchrequest::colorItems());
    cboType->addItems(matchrequest::typeItems());
    cmdOK->setDefault(true);
}

// Positions in twips, inside the client area and inside each frame; the boxes on the tool tip
// colour; then wider where the font needs it.
void frmMatch::placeControls()
{
    lblOpp->setGeometry(rectFromTwips(120, 150, 900, 285));
    txtOpp->setGeometry(rectFromTwips(1080, 120, 2940, 315));
    fraTiming->setGeometry(rectFromTwips(60, 480, 1935, 975));
    lblTime->setGeometry(rectFromTwips(120, 300, 900, 285));
    txtTime->setGeometry(rectFromTwips(1080, 270, 735, 315));
    lblInc->setGeometry(rectFromTwips(120, 630, 900, 285));
    txtInc->setGeometry(rectFromTwips(1080, 600, 735, 315));
    fraRating->setGeometry(rectFromTwips(2100, 480, 1935, 975));
    Label2->setGeometry(rectFromTwips(120, 300, 900, 285));
    txtMin->setGeometry(rectFromTwips(1080, 270, 735, 315));
    Label1->setGeometry(rectFromTwips(120, 630, 900, 285));
    txtMax->setGeometry(rectFromTwips(1080, 600, 735, 315));
    fraSettings->setGeometry(rectFromTwips(60, 1500, 3975, 1515));
    chkRated->setGeometry(rectFromTwips(120, 300, 1500, 285));
    chkServer->setGeometry(rectFromTwips(120, 660, 1860, 285));
    cboColor->setGeometry(rectFromTwips(2040, 270, 1815, 315));
    cboType->setGeometry(rectFromTwips(2040, 630, 1815, 315));
    cmdOK->setGeometry(rectFromTwips(1080, 1050, 1215, 375));
    cmdCancel->setGeometry(rectFromTwips(2400, 1050, 1215, 375));
    QPalette tip = txtOpp->palette();
    tip.setColor(QPalette::Base, QGuiApplication::palette().color(QPalette::ToolTipBase));
    for (QLineEdit *box : {txtOpp, txtTime, txtInc, txtMin, txtMax})
        box->setPalette(tip);
    fitTexts();
    setFixedSize(pixelsFromTwips(kClientWidth) + m_extraWidth, pixelsFromTwips(kClientHeight));
}

frmMatch *frmMatch::zOpen(modChess &mod, bool matchMode)
{
    // Set before showTool, because a window created there reads gMatchMode in formLoad; the
    // applyMode after it covers a window that was already open.
    mod.gMatchMode = matchMode;
    frmMatch *match = mod.showTool<frmMatch>();
    match->applyMode(matchMode);
    return match;
}

void frmMatch::formLoad()
{
    bool loaded = false;
    // Any value other than "Yes" reads the legacy file; when that file is absent nothing counts as
    // loaded and the controls keep their constructor defaults.
    if (m_mod.gRegistryOK != u"Yes") {
        if (const std::optional<QStringList> file = placement::positionFile(kDefFile)) {
            matchrequest::readLegacy(m_fields, *file);
            loaded = true;
        }
    } else {
        zGetReg();
        loaded = true;
    }

    usePlacement(kSection, kDefFile, placement::Keys::Position);

    if (loaded) {
        showFields();
        // The last opponent is shown only when the stored fields were read.
        txtOpp->setText(m_mod.gLastOpponent);
    } else {
        // The first entry of each list is selected, so the first request is a valid one.
        cboColor->setCurrentIndex(0);
        cboType->setCurrentIndex(0);
    }
    applyMode(m_mod.gMatchMode);
}

void frmMatch::showFields()
{
    txtTime->setText(QString::number(m_fields.Time));
    txtInc->setText(QString::number(m_fields.Increment));
    chkRated->setChecked(m_fields.Rated != 0);
    chkServer->setChecked(m_fields.Server_Settings != 0);
    // Called directly because setChecked emits toggled only when the state changes, so an
    // unchanged box would leave the enabled states unset.
    chkServer_Click();
    txtMin->setText(QString::number(m_fields.Minimum));
    txtMax->setText(QString::number(m_fields.Maximum));
    cboColor->setCurrentIndex(matchrequest::storedIndex(m_fields.Color, cboColor->count()));
    cboType->setCurrentIndex(matchrequest::storedIndex(m_fields.Type, cboType->count()));
}

void frmMatch::applyMode(bool matchMode)
{
    const int shift = matchMode ? 0 : kSeekShift;
    setWindowTitle(matchMode ? u"Match"_s : u"Seek"_s);
    lblOpp->setVisible(matchMode);
    txtOpp->setVisible(matchMode);
    fraRating->setVisible(!matchMode);
    // The y comes from fixed twips rather than the current position, so calling this again in
    // either mode never adds the shift twice.
    fraTiming->move(fraTiming->x(), pixelsFromTwips(480 - shift));
    fraRating->move(fraRating->x(), pixelsFromTwips(480 - shift));
    fraSettings->move(fraSettings->x(), pixelsFromTwips(1500 - shift));
    setFixedSize(pixelsFromTwips(kClientWidth) + m_extraWidth,
                 pixelsFromTwips(kClientHeight - shift));
}

// Captions and list items that the font makes wider than their places widen them, and what
// stands right of them moves along; the frames and the window grow by as much.
void frmMatch::fitTexts()
{
    using textfit::shiftRight;
    using textfit::shortfall;
    using textfit::widen;
    const int opponent = shortfall(lblOpp);
    const int timing = std::max(shortfall(lblTime), shortfall(lblInc));
    const int rating = std::max(shortfall(Label2), shortfall(Label1));
    const int settings = std::max(shortfall(chkRated), shortfall(chkServer));
    int items = 0;
    for (QComboBox *box : {cboColor, cboType})
        for (int i = 0; i < box->count(); ++i)
            items = std::max(items, shortfall(box, box->itemText(i)));
    for (QLabel *label : {lblTime, lblInc})
        widen(label, timing);
    for (QLineEdit *box : {txtTime, txtInc})
        shiftRight(box, timing);
    widen(fraTiming, timing);
    shiftRight(fraRating, timing);
    for (QLabel *label : {Label2, Label1})
        widen(label, rating);
    for (QLineEdit *box : {txtMin, txtMax})
        shiftRight(box, rating);
    widen(fraRating, rating);
    for (QCheckBox *box : {chkRated, chkServer})
        widen(box, settings);
    for (QComboBox *box : {cboColor, cboType}) {
        shiftRight(box, settings);
        widen(box, items);
    }
    // The widest of the three rows sets the extra width: rating sits right of timing, so their
    // needs add. With opponent 3, timing 10, rating 5, settings 0 and items 8, it is max(3, 15, 8)
    // = 15 pixels.
    m_extraWidth = std::max({opponent, timing + rating, settings + items});
    widen(fraSettings, m_extraWidth);
    widen(lblOpp, opponent);
    shiftRight(txtOpp, opponent);
    // The opponent box shifted right by its label's need, so it grows by the rest and its right
    // edge meets the widened window: 15 - 3 = 12 pixels in the example.
    widen(txtOpp, m_extraWidth - opponent);
}

void frmMatch::chkServer_Click()
{
    const bool own = !chkServer->isChecked();
    // The opponent box, the type list and the server check box itself stay enabled whatever the
    // server setting.
    for (QWidget *w : std::initializer_list<QWidget *>{lblTime, lblInc, txtTime, txtInc, txtMax,
                                                       txtMin, cboColor, chkRated})
        w->setEnabled(own);
}

int frmMatch::listIndex(const QComboBox &box)
{
    // An exact match of the shown text, so text typed over an item gives -1 and is stored as such.
    return int(box.findText(box.currentText(), Qt::MatchExactly));
}

void frmMatch::zGetReg()
{
    const auto &settings = m_mod.platform().settings;
    // The lookup tells a missing key (nullopt) from a stored empty value, leaving readStored to
    // choose what a missing key means.
    matchrequest::readStored(m_fields, [&](const QString &key) -> std::optional<QString> {
        if (!settings.contains(kSection, key))
            return std::nullopt;
        return settings.get(kSection, key, QString());
    });
}

void frmMatch::zSaveReg()
{
    auto &settings = m_mod.platform().settings;
    for (const matchrequest::Key &key : matchrequest::keys())
        settings.save(kSection, key.name, QString::number(m_fields.*key.field));
}

void frmMatch::cmdOK_Click()
{
    const bool matchMode = m_mod.gMatchMode;
    const bool own = !chkServer->isChecked();
    // Boxes the request carries must hold numbers the server and the stored fields can take.
    struct Box
    {
        QLineEdit *box;
        QLabel *label;
        int matchrequest::Fields::*field;
        bool sent;
    };
    // Time and increment count only when the server setting is off; minimum and maximum only then
    // and only in seek mode, since match mode hides the rating frame.
    const Box boxes[] = {{txtTime, lblTime, &matchrequest::Fields::Time, own},
                         {txtInc, lblInc, &matchrequest::Fields::Increment, own},
                         {txtMin, Label2, &matchrequest::Fields::Minimum, own && !matchMode},
                         {txtMax, Label1, &matchrequest::Fields::Maximum, own && !matchMode}};
    for (const Box &b : boxes) {
        // Only boxes the request carries are checked; a hidden or disabled box with bad text does
        // not stop the request.
        if (b.sent && !matchrequest::int16Value(b.box->text())) {
            // The message can run an event loop in which this window may be deleted, so focus is
            // set only when the pointer is still valid.
            const QPointer<frmMatch> self(this);
            m_mod.platform().dialogs.message(
                b.label->text() + u" must be a whole number from -32768 to 32767."_s,
                windowTitle());
            if (self) // not deleted while the message was open
                b.box->setFocus();
            return;
        }
    }
    // Every box whose text is a 16-bit number is stored, sent or not; a box that fails keeps the
    // field's earlier value.
    for (const Box &b : boxes) {
        if (const std::optional<int> v = matchrequest::int16Value(b.box->text()))
            m_fields.*b.field = *v;
    }
    m_fields.Rated = chkRated->isChecked() ? 1 : 0;
    m_fields.Server_Settings = chkServer->isChecked() ? 1 : 0;
    // -1 is stored for typed text; the request still carries that text in colorText and typeText.
    m_fields.Color = listIndex(*cboColor);
    m_fields.Type = listIndex(*cboType);

    matchrequest::Request r;
    r.matchMode = matchMode;
    r.opponent = txtOpp->text();
    r.time = txtTime->text();
    r.increment = txtInc->text();
    r.minimum = txtMin->text();
    r.maximum = txtMax->text();
    r.rated = chkRated->isChecked();
    r.serverSettings = chkServer->isChecked();
    r.typeIndex = m_fields.Type;
    r.typeText = cboType->currentText();
    r.colorIndex = m_fields.Color;
    r.colorText = cboColor->currentText();

    // The fields are already updated, so when not connected the edits are kept and saved on
    // closing while the window stays open.
    if (!m_mod.isConnected()) {
        m_mod.platform().dialogs.message(u"Not connected: the request was not sent."_s,
                                         windowTitle());
        return;
    }
    m_mod.zSendMsg(matchrequest::requestLine(r));
    close();
}

void frmMatch::cmdCancel_Click()
{
    close();
}

void frmMatch::closeEvent(QCloseEvent *event)
{
    ToolWindow::closeEvent(event); // the position first, then the fields
    zSaveReg();
    // formLoad puts this back into the opponent box the next time the dialog is built and the
    // stored fields were read.
    m_mod.gLastOpponent = txtOpp->text();
}
