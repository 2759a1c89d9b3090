#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "tools/logic/matchrequest.h"
#include "tools/toolwindow.h"

// The match and seek dialog: builds one request for a game, a challenge to one player ("Match
// ...") or an ad to everyone ("Seek ..."), and keeps its position and fields in the settings
// section "Match" so the next request starts from the last one. One instance, shared by the
// main window, the boards and the seek graph.
class frmMatch : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmMatch(modChess &mod);

    // Shows the dialog in a mode (match when matchMode), laying it out for that mode even when
    // it is already open in the other one.
    static frmMatch *zOpen(modChess &mod, bool matchMode);

    // The fields kept in section "Match" (the position is saved with them on closing).
    void zSaveReg();
    void zGetReg();

    QLabel *lblOpp;
    QLineEdit *txtOpp;
    QGroupBox *fraTiming;
    QLabel *lblTime;
    QLineEdit *txtTime;
    QLabel *lblInc;
    QLineEdit *txtInc;
    QGroupBox *fraRating;
    QLabel *Label2;
    QLineEdit *txtMin;
    QLabel *Label1;
    QLineEdit *txtMax;
    QGroupBox *fraSettings;
    QCheckBox *chkRated;
    QComboBox *cboColor;
    QComboBox *cboType;
    QCheckBox *chkServer;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpSettings();
    void placeControls();
    void formLoad();
    void showFields();
    void applyMode(bool matchMode);
    void fitTexts();
    void chkServer_Click();
    // A combo box's selected index, -1 when it holds typed text that is no item of its list.
    static int listIndex(const QComboBox &box);

    matchrequest::Fields &m_fields;
    int m_extraWidth = 0; // pixels the window is wider than designed, for its captions
};
