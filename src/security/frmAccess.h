#pragma once

#include <QDialog>

class QLineEdit;

// The access password gate: closes at the first Enter and tells through CanAccess whether the
// typed password was the institution's access password.
class frmAccess : public QDialog
{
    Q_OBJECT
public:
    explicit frmAccess(QWidget *parent = nullptr);

    bool CanAccess() const { return m_canAccess; }
    void txtPassword_KeyPress(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_password = nullptr;
    bool m_canAccess = false;
};
