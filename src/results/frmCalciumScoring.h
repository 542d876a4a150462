#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

class QLineEdit;
class QRadioButton;

// A coronary calcium-score form: the patient and request above, a table of the coronary regions
// with their calcium score and volume below. The opener sets Requestnum and shows it; the window
// shows the request's patient, and its table is for the reader's notes only (nothing is kept).
class frmCalciumScoring : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Requestnum MEMBER Requestnum)
public:
    explicit frmCalciumScoring(QWidget *parent = nullptr);

    QString Requestnum;

    void Form_Load();

    QLineEdit *box(const QString &name) const { return m_boxes.value(name); }
    QRadioButton *optSex(int index) const { return m_sex.value(index); }
    QRadioButton *optCivil(int index) const { return m_civil.value(index); }

private:
    QHash<QString, QLineEdit *> m_boxes;
    QList<QRadioButton *> m_sex;
    QList<QRadioButton *> m_civil;
};
