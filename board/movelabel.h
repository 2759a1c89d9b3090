#pragma once

#include <QLabel>

// The move label above the move list: it shows the current move and reports a click.
class MoveLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MoveLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
