#pragma once

#include "PickDialog.h"
#include "Pickers.h"

#include <QDialog>

// The results of the current department by admission number, last name, hospital number or
// file number: Enter searches, a long list fills as the user scrolls. The caller shows it
// modally and reads Valid, then ResultCode (the request number) and RecordName.
class frmResultMaster : public PickDialog
{
    Q_OBJECT
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
    Q_PROPERTY(QString RecordName MEMBER RecordName)
public:
    explicit frmResultMaster(QWidget *parent = nullptr);

    QString ResultCode;
    QString RecordName; // "LAST, FIRST MIDDLE"

    void Form_Load();
    void LoadList();
    void cmdSelect_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    PickList::SearchList m_list {};
};
