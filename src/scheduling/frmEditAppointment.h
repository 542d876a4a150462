#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class Rows;

// List of Appointment: today's appointments of the department (opened from the main window's
// Appointments button, gAppointmentMode "SHOW": the patient is marked present there) or the
// appointments found by name ("EDIT": one is opened for a change). Either way one may be revoked.
class frmEditAppointment : public QDialog
{
    Q_OBJECT
public:
    explicit frmEditAppointment(QWidget *parent = nullptr);

    void Form_Load();
    void Init_Grid();
    void Get_Appointment();
    void Command1_Click();
    void cmdPresent_Click();
    void cmdRevoke_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void lstAppointment_ColumnClick(int column);
    void done(int result) override;

    QTreeWidget *lstAppointment() const { return m_list; }

private:
    void fill(const Rows &rows, const QStringList &headers);
    QString selectedNumber() const;

    QWidget *m_band = nullptr;
    QLabel *m_title = nullptr;
    QLineEdit *m_name = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_search = nullptr, *m_edit = nullptr, *m_present = nullptr;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_closed = false;
};
