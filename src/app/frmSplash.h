#pragma once

#include <QDialog>

class QLabel;

// The splash window: the institution's name over the program's title, fixed and centred.
class frmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    void Form_Load();

private:
    QLabel *m_lblHospName = nullptr;
};
