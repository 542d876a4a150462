#pragma once

#include "Pickers.h"

#include <QDialog>

class QRadioButton;

// What the two film-loan report windows share: the choice of how the report is arranged (one
// option per item, letters "A", "B", … by option index), View and Close. View previews the
// department's template with the department and the letter.
class FilmLoanReportWindow : public QDialog
{
    Q_OBJECT
public:
    void Form_Load();
    void cmdView_Click();
    // The letter of the chosen option.
    QString sortLetter() const;
    QRadioButton *option(int index) const { return m_options.value(index); }

protected:
    // `captions` by index; `shownOrder` the indexes top to bottom; `repeatLetter` passes the
    // letter a second time.
    FilmLoanReportWindow(QWidget *parent, const QString &name, const QString &caption, const QString &title,
        const QString &templateFile, const QString &reportCaption, const QStringList &captions,
        const QList<int> &shownOrder, bool repeatLetter);

private:
    PickList::Band m_band {};
    QList<QRadioButton *> m_options;
    QString m_templateFile;
    QString m_reportCaption;
    bool m_repeatLetter = false;
};
