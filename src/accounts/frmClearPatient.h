#pragma once

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;

// Clear Patient for Discharge: one discharge notice of the current department with the patient's
// admission; the patient's charges previewed, and the patient cleared with remarks once nothing
// is pending. A cleared notice is shown read-only.
class frmClearPatient : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString IdNum MEMBER IdNum)
public:
    explicit frmClearPatient(QWidget *parent = nullptr);

    QString IdNum;

    void Form_Load();
    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdView_Click();

    QLineEdit *field(const QString &name) const { return m_fields.value(name); }

    void done(int result) override;

private:
    void ShowLedger();

    QHash<QString, QLineEdit *> m_fields;
    QPushButton *m_save = nullptr;
    QPushButton *m_ignore = nullptr;
    bool m_unloaded = false;
};
