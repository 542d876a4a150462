#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The default radiologist of the current department: shows the department's choice, finds the
// doctor by the typed last name and stores the choice.
class frmDefaultRadio : public QDialog
{
    Q_OBJECT
public:
    explicit frmDefaultRadio(QWidget *parent = nullptr);

    bool Form_Load();
    // The doctor lookup run when the focus leaves the last-name box for another field.
    void txtSname_LostFocus();
    void cmdOk_Click();
    void cmdClose_Click();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit(const char *name, bool readOnly);
    // Runs the doctor search with the typed last name; true when a doctor was found.
    bool lookUp();

    QWidget *m_band = nullptr;
    QLabel *m_title = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_middleName = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
    // The last name that belongs to the code shown (loaded or found).
    QString m_knownLastName;
};
