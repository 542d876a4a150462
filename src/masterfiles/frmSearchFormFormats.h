#pragma once

#include <QDialog>

class QLineEdit;
class QTableView;

// The pick list of result form formats ("FORMATS") or of films ("FILMS"). The caller sets
// every property before the show and reads FormatID and FormatName after it; a cancelled pick
// gives back what was given.
class frmSearchFormFormats : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString FormatID MEMBER FormatID)
    Q_PROPERTY(QString FormatName MEMBER FormatName)
    Q_PROPERTY(QString Criteria MEMBER Criteria)
public:
    explicit frmSearchFormFormats(QWidget *parent = nullptr);

    QString FormatID;
    QString FormatName;
    QString Criteria;

    void Form_Load();
    void LoadList();
    void cmdSelect_Click();
    void cmdCancel_Click();

private:
    QLineEdit *m_search = nullptr;
    QTableView *m_list = nullptr;
};
