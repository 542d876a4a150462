#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RowsModel;

// The program access settings: entries with a code, a description and an active status,
// listed, added and edited by an administrator.
class frmProgSettings : public QDialog
{
    Q_OBJECT
public:
    explicit frmProgSettings(QWidget *parent = nullptr);

    void Form_Load();
    void cmdSearch_Click();
    void grdAccess_Click(int row);
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdClose_Click();

protected:
    void done(int result) override;

private:
    void ListEntries();
    void log(const QString &remark) const;

    QLabel *m_heading = nullptr;
    QLabel *m_band = nullptr;
    QLineEdit *m_search = nullptr;
    QTableView *m_grid = nullptr;
    RowsModel *m_entries = nullptr;
    QGroupBox *m_properties = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_description = nullptr;
    QCheckBox *m_status = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_save = nullptr;
    bool m_closed = false;
};
