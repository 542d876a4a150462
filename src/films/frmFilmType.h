#pragma once

#include "Pickers.h"

#include <QDialog>

class QFrame;
class QTableWidget;

// Films: the films of the X-ray film group with a one-digit count each; OK hands the counted
// films back in Films as "(2)A;(1)B" (count, description), Close hands back nothing.
class frmFilmType : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Films MEMBER Films)
public:
    explicit frmFilmType(QWidget *parent = nullptr);

    static constexpr int CountColumn = 3;

    QString Films;

    void Form_Load();
    // A digit typed in the count column becomes the count; Enter, in any column, runs OK.
    void grdFilms_KeyPress(int key, const QString &text);
    void cmdOk_Click();
    void cmdClose_Click();

    QTableWidget *grdFilms() const { return m_grid; }

    // The counted films as Films holds them: each film whose count is not "0", in list order.
    static QString countedFilms(const QList<std::pair<QString, QString>> &countsAndDescriptions);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepCountHeadingWhole();
    PickList::Band m_band {};
    QFrame *m_frame = nullptr;
    QTableWidget *m_grid = nullptr;
};
