#pragma once

#include <QFrame>
#include <QList>
#include <array>

class QLineEdit;

// The e-mail details panel of the charging windows: up to three addresses the patient's results
// are sent to, checked on OK, the alternates dropped on Cancel, and a charge slip typed to learn
// whether it was already charged the e-mail service fee (checked when the box is left). Its boxes
// are txtEmailAdd0 to txtEmailAdd2, txtCPNum and txtEmailChargeSlip. It stands over its window
// rather than in its layout, so that opening it takes no room from the exam grid and the window
// keeps its size.
class EmailDetailsPanel : public QFrame
{
    Q_OBJECT
public:
    // `focusStaysOnChargedSlip`: after an already-charged slip the focus goes back to the slip
    // box rather than to the first address.
    EmailDetailsPanel(QWidget *parent, bool focusStaysOnChargedSlip);

    QLineEdit *address(int index) const { return m_email.at(size_t(index)); }
    QLineEdit *chargeSlip() const { return m_slip; }
    QLineEdit *mobile() const { return m_mobile; }
    QList<QLineEdit *> boxes() const { return { m_slip, m_mobile, m_email[0], m_email[1], m_email[2] }; }
    std::array<QString, 3> addresses() const;
    // Every address box emptied (another patient).
    void clearAddresses();

    // The panel opens above `button` (the one that opens it), at its left.
    void floatAbove(QWidget *button);
    // Shows the panel with the focus in the first address.
    void open();
    // Each filled address that is no address: "Invalid Email Address", the box emptied. Then hidden.
    void ok();
    // Hidden, the two alternates emptied.
    void cancel();
    void validateChargeSlip();
    // The addresses kept for the patient, when there are any; each box gets its own row's.
    void loadStored(const QString &hospNum);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QLineEdit *, 3> m_email {};
    QLineEdit *m_slip = nullptr;
    QLineEdit *m_mobile = nullptr;
    bool m_focusStaysOnChargedSlip;
};
