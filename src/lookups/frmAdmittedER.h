#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;

// Emergency-room patients who were later admitted, with the examinations requested for them
// between two dates: a view, nothing to pick or edit. It opens on the server's today.
class frmAdmittedER : public QDialog
{
    Q_OBJECT
public:
    explicit frmAdmittedER(QWidget *parent = nullptr);

    void Form_Load();
    void cmdSearch_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_txtCriteria = nullptr;
    QDateEdit *m_dtStart = nullptr;
    QDateEdit *m_dtEnd = nullptr;
    QTreeWidget *m_lvwRequest = nullptr;
    QWidget *m_band = nullptr;
    QLabel *m_lblTitle = nullptr;
};
