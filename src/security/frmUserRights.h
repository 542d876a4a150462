#pragma once

#include "Rows.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class RowsModel;

// The "|"-separated texts a user's rights and sections are stored as.
namespace UserRightsText {
// "|6|12|43" for the keys in list order; empty for none.
QString join(const QStringList &keys);
// The keys of a stored text: the pieces after the first "|" (the piece before it is skipped).
QStringList split(const QString &stored);
} // namespace UserRightsText

// The user rights window ("Add/ Edit User Rights "): finds an employee, ticks the employee's
// rights and sections and stores them. The selections always belong to the employee picked
// last: a pick clears both lists, and changing the code afterwards withdraws the pick.
class frmUserRights : public QDialog
{
    Q_OBJECT
public:
    explicit frmUserRights(QWidget *parent = nullptr);

    void Form_Load();
    // The load before a show: a failure is shown to the user and the window is not shown.
    bool loadForShow();
    void cmdSearch_Click();
    // Picks the search result of the row (0-based).
    void grdUsers_Pick(int row);
    void chkSelectAll_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    // Function keys typed in the employee code box; True when the key was handled.
    bool txtEmployeeID_KeyDown(int key);

    QString pickedEmployee() const { return m_picked; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void withdrawPick();
    QStringList selectedKeys(const QListWidget *list) const;
    void selectKeys(QListWidget *list, const QStringList &keys);
    // Hides this window, shows the named one modally, and closes this one; refused, as the save
    // is, once the user may no longer change system settings.
    void switchTo(const QString &window);

    QString m_picked;
    QLineEdit *m_txtEmployeeID = nullptr;
    QLineEdit *m_txtEmployee = nullptr;
    QGroupBox *m_fmeUsers = nullptr;
    QTableView *m_grdUsers = nullptr;
    RowsModel *m_found = nullptr;
    QGroupBox *m_fraRights = nullptr;
    QListWidget *m_lstRights = nullptr;
    QCheckBox *m_chkSelectAll = nullptr;
    QListWidget *m_lstSection = nullptr;
    QPushButton *m_cmdSave = nullptr;
};
