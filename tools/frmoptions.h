#pragma once

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "tools/logic/optionvalues.h"
#include "tools/toolwindow.h"

class modChess;
class QGroupBox;
class QHBoxLayout;

// The options dialog ("Options"): the shared settings on copies. It fills its controls from the
// settings when it opens and shows colour and font choices on samples; OK writes the settings
// back and restyles every open window, Cancel or the close box applies nothing. The server
// address, the port and the warning time are the exception: each change of their text takes
// effect at once and stays after Cancel. Only one dialog is open at a time; it keeps its place
// in settings section "Options".
class frmOptions : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmOptions(modChess &mod);

    // The colours and font the samples show (not applied before OK).
    const optionvalues::ConsoleScheme &samples() const { return m_samples; }

    // Controls.
    QLineEdit *txtHandle;
    QLineEdit *txtPassword;
    std::array<QLineEdit *, 10> txtTell{};
    QLineEdit *txtICS_IP;
    QLineEdit *txtPort;
    QComboBox *cboDefaults;
    QFrame *picMain;
    QLabel *lblMain;
    QLabel *lblTellRec;
    QLabel *lblCopy;
    QLabel *lblShout;
    QLabel *lblType;
    QPushButton *cmdBkGn;
    QPushButton *cmdBar;
    QPushButton *cmdMain;
    QPushButton *cmdTell; // the tell text colour
    QPushButton *cmdCopy;
    QPushButton *cmdShout;
    QPushButton *cmdType;
    QCheckBox *chkSounds;
    QCheckBox *chkMoves;
    QCheckBox *chkGame;
    QCheckBox *chkArrival;
    QCheckBox *chkTell;
    std::array<QRadioButton *, 2> optMoves{}; // "Ding", "Clop"
    std::array<QRadioButton *, 2> optStart{}; // "Ding", "Clang"
    std::array<QRadioButton *, 2> optTell{}; // "Ding", "Whistle"
    QCheckBox *chkPreMove;
    QCheckBox *chkDrag;
    QComboBox *cboSlip;
    QLabel *lblSlip;
    std::array<QRadioButton *, 2> optSeekColors{}; // 0 "Text Colors", 1 "White"
    QCheckBox *chkSeekOff;
    QCheckBox *chkQueen;
    QCheckBox *chkCnfResign;
    QLineEdit *txtWarn;
    QPushButton *cmdBoard;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

private:
    void buildControls();
    QGroupBox *buildUserGroup();
    QGroupBox *buildCommandGroup();
    QGroupBox *buildServerGroup();
    QGroupBox *buildColourGroup();
    void buildSamples();
    QGroupBox *buildSeekGroup();
    QGroupBox *buildSoundGroup();
    QGroupBox *buildNotificationGroup(QGroupBox *sounds);
    void connectSoundPreviews();
    QGroupBox *buildMovingGroup();
    QGroupBox *buildMiscGroup();
    QHBoxLayout *buildButtonRow();
    void formLoad();
    void showSamples();
    // Opens the colour dialog on a sample colour; true when a colour was picked.
    bool zPickColor(int &bgr);
    void pickSample(int optionvalues::ConsoleScheme::*colour);
    void cboDefaults_Click(int index);
    void preview(bool ticked, QRadioButton *wave, const QString &waveFile);
    void previewChoice(QRadioButton *wave, const QString &waveFile);
    void txtICS_IP_Change(const QString &text);
    void txtPort_Change(const QString &text);
    void txtWarn_Change(const QString &text);
    void cmdBoard_Click();
    void cmdOK_Click();

    bool m_loading = false;
    optionvalues::ConsoleScheme m_samples;
};
