#pragma once

#include <QDialog>

class QTimer;

// A picture shown for about one second, without frame or title, centred on the screen.
class frmShow : public QDialog
{
    Q_OBJECT
public:
    explicit frmShow(QWidget *parent = nullptr);

    QTimer *timer() const { return m_timer; }
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
};
