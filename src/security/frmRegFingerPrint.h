#pragma once

#include <QDialog>
#include <memory>

class FingerprintEnrolment;
class FingerprintReader;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

// Fingerprint enrolment: one finger of one employee at a time, four good samples each. Save
// stores the template only after the employee proved the code with the employee's password,
// so that nobody enrols a finger of their own under someone else's code.
class frmRegFingerPrint : public QDialog
{
    Q_OBJECT
public:
    explicit frmRegFingerPrint(QWidget *parent = nullptr);
    ~frmRegFingerPrint() override;

    // Finger codes in the order of the finger options.
    static const QStringList &fingerCodes();

    void Form_Load();
    void cmdNew_Click();
    void cmdRadio_Click();
    void grdUsers_DblClick(int row);
    void optFinger_Click(int index);
    void cmdSave_Click();
    void cmdExit_Click();
    void MarkRegisteredFingers();

    FingerprintReader *reader() const { return m_reader.get(); }
    int goodSamples() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void op_SampleReady(const QByteArray &sample);
    void op_SampleQuality(int quality);
    void op_Done(const QByteArray &templ);
    void clearSamples();
    bool employeeProvedIdentity(const QString &code);

    std::unique_ptr<FingerprintReader> m_reader;
    FingerprintEnrolment *m_op = nullptr;
    QByteArray m_template;
    int m_count = 0;
    bool m_panelShown = false;

    QGroupBox *m_employee = nullptr;
    QLineEdit *m_radioId = nullptr;
    QLineEdit *m_radio = nullptr;
    QLineEdit *m_finger = nullptr;
    QList<QRadioButton *> m_fingers;
    QGroupBox *m_users = nullptr;
    QTableWidget *m_grid = nullptr;
    QList<QLabel *> m_pictures;
    QList<QLabel *> m_dots;
    QLabel *m_messages = nullptr;
    QLabel *m_events = nullptr;
    QLabel *m_quality = nullptr;
    QLabel *m_templateId = nullptr;
};
