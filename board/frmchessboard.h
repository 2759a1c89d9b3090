#pragma once

#include <QString>
#include <QWidget>

class modChess;

// A board window. Until it shows a game it is idle (relation -100).
class frmChessBoard : public QWidget
{
    Q_OBJECT
public:
    explicit frmChessBoard(modChess &mod);

    int gameIndex = 0; // the server game shown; 0 for none
    int id = 0;
    QString xMyRel() const { return QString::number(m_relation); }
    QString xGameNum() const { return QString::number(gameIndex); }

    // The game has ended: the board becomes idle.
    void zEndParms();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    modChess &m_mod;
    int m_relation = -100;
};
