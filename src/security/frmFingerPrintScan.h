#pragma once

#include <QDialog>
#include <memory>

class FingerprintReader;
class QLabel;
class QLineEdit;

// Fingerprint verification: the person types an employee code and puts a finger on the reader;
// the window closes as soon as the finger matches one enrolled for that code. The caller reads
// OkFingerPrint and Verifier after the modal showing. Three refused tries close the window
// refused.
class frmFingerPrintScan : public QDialog
{
    Q_OBJECT
    // Read back by windows that open it by name.
    Q_PROPERTY(bool Valid READ OkFingerPrint)
    Q_PROPERTY(QString Verifier READ Verifier)
public:
    static constexpr int MaxTries = 3;

    explicit frmFingerPrintScan(QWidget *parent = nullptr);
    ~frmFingerPrintScan() override;

    bool OkFingerPrint() const { return m_accepted; }
    static QString Verifier(); // the code of the last acceptance, kept across showings

    void Form_Load();
    void curdev_SampleAcquired(const QByteArray &pRawSample);
    void txtUserID_KeyPress(int key);
    void txtPassword_KeyPress(int key);

    FingerprintReader *reader() const { return m_curdev.get(); }
    int failedTries() const { return m_failures; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void OpenFP();
    void SubscribeFP();
    void doVerifyFinger();
    void VerifyFingerPrint();
    void refused();

    std::unique_ptr<FingerprintReader> m_curdev;
    QByteArray m_sample;
    QByteArray m_template;
    QLabel *m_events = nullptr;
    QLineEdit *m_userId = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_picture = nullptr;
    bool m_accepted = false;
    bool m_busy = false;
    bool m_panelShown = false;
    int m_failures = 0;
};
