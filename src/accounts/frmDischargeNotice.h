#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QRadioButton;
class QTreeWidget;

// Discharge Notice: the current department's discharge notices, cleared and waiting; Select
// hands the chosen admission back (IdNum, Valid) unless its patient still has pending requests.
class frmDischargeNotice : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString IdNum READ IdNum)
    Q_PROPERTY(bool Valid READ Valid)
public:
    explicit frmDischargeNotice(QWidget *parent = nullptr);

    QString IdNum() const { return m_idNum; }
    bool Valid() const { return m_valid; }

    void Form_Load();
    void loadList();
    // One check under the three names the callers know it by: pending requests of the admission.
    bool CheckPending(const QString &admission) const;
    bool CheckPendingCT(const QString &admission) const { return CheckPending(admission); }
    bool CheckPendingUL(const QString &admission) const { return CheckPending(admission); }
    void optDepartment_Click(int index);
    void cmdSelect_Click();
    void cmdClose_Click();

    QTreeWidget *lvwRequest() const { return m_list; }

private:
    QTreeWidget *m_list = nullptr;
    QList<QRadioButton *> m_departments;
    QString m_idNum;
    bool m_valid = false;
};
