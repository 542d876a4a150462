#pragma once

#include <QDialog>

class QLabel;
class QTableView;

// The result formats: a double-click makes the chosen format the current department's group
// type. The window stays open until the user closes it.
class frmResultFormat : public QDialog
{
    Q_OBJECT
public:
    explicit frmResultFormat(QWidget *parent = nullptr);

    void Form_Load();
    void grdResultFormat_DblClick();

    QTableView *grdResultFormat() const { return m_list; }

private:
    QWidget *m_band = nullptr;
    QLabel *m_title = nullptr;
    QTableView *m_list = nullptr;
};
