/*
 * Declares a dialog whose handlers are ordinary public methods, so other code can call them
 * directly as well as through signals. Widgets are built by the private build methods and reached
 * from outside through accessors that look them up by name or hand back a stored pointer. A few
 * strings carry state from one handler to the next, which makes the order of calls matter.
 */
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QHash>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

// Professional Fees: the department's professional fees of a date range with their settlement,
// a patient's fee charges and payments, and payments entered, changed and deleted by hand.
class frmPFStat : public QDialog
{
    Q_OBJECT
public:
    explicit frmPFStat(QWidget *parent = nullptr);

    void Form_Load();
    void SearchList();
    void txtCriteria_Enter();
    void cmdShowDetails_Click();
    void cmdRefresh_Click();
    void cmdInsertOR_Click();
    void lvwProfPayment_DblClick();
    void lblUpd_Click();
    void lblDel_Click();
    void lblEx_Click();
    void lblDoctor_Click();
    void lblUpdatePF_Click();
    void Label2_Click();

    void SearchPFCharges();
    void SearchPFPayments();
    void Load_fraManualBill();
    void Load_PaymentInfo();
    void Clear_fraManualBill();
    void SaveManualBill();

    QTreeWidget *list(const QString &name) const;
    // The lookup is by exact, case-sensitive name. An unknown name yields a null pointer and adds
    // no entry, so check the result unless the box is known to exist.
    QLineEdit *box(const QString &name) const { return m_boxes.value(name); }
    QDateEdit *date(const QString &name) const;
    // Turning a QGroupBox pointer into a QWidget pointer inline needs the full class, which is why
    // QGroupBox is included above while the other widgets are only forward-declared.
    QWidget *fraOROptions() const { return m_orOptions; }
    QWidget *fraManualBill() const { return m_manualBill; }
    QString sequenceNumber() const { return m_sequence; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool IsKnownDoctor(const QString &doctorId) const;
    // The cell of a list's selected row under a heading; empty when no row is selected.
    QString selectedText(QTreeWidget *list, const QString &heading) const;
    void buildHeading(QVBoxLayout *body);
    void buildCriteria(QVBoxLayout *body);
    void buildActions(QVBoxLayout *body);
    void buildLists(QVBoxLayout *body);
    void buildOROptions();
    void buildManualBill();
    QLineEdit *addBox(const char *name);
    QPushButton *addLink(const char *name, const QString &caption);
    void refuse(const QString &text, const char *focusBox);

    // Holds plain pointers: removing an entry does not delete its line edit.
    QHash<QString, QLineEdit *> m_boxes;
    QTreeWidget *m_census = nullptr;
    QTreeWidget *m_charges = nullptr;
    QTreeWidget *m_payments = nullptr;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    QDateEdit *m_transDate = nullptr;
    QLabel *m_user = nullptr;
    QPushButton *m_details = nullptr;
    QWidget *m_detailLists = nullptr;
    QGroupBox *m_orOptions = nullptr;
    QGroupBox *m_manualBill = nullptr;
    // Remembered between actions.
    QString m_transDateText;
    QString m_sequence;
    QString m_insertNew;
    QString m_deleteFlag;
};
