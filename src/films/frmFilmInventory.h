#pragma once

#include "FilmRequestWindow.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTextEdit;
class QTimeEdit;

// Film Inventory (Used/Spoiled): the films one X-ray or CT examination used and spoiled, the
// causes of spoilage, where the films are, the technologist and when the examination was done.
// Save records them on the request in one transaction and hands them back.
class frmFilmInventory : public FilmRequestWindow
{
    Q_OBJECT
    Q_PROPERTY(int WasteFilm1 MEMBER WasteFilm1)
    Q_PROPERTY(int WasteFilm2 MEMBER WasteFilm2)
    Q_PROPERTY(int WasteFilm3 MEMBER WasteFilm3)
    Q_PROPERTY(int WasteFilm4 MEMBER WasteFilm4)
    Q_PROPERTY(int WasteFilm5 MEMBER WasteFilm5)
    Q_PROPERTY(int WasteFilm6 MEMBER WasteFilm6)
    Q_PROPERTY(int WasteFilm7 MEMBER WasteFilm7)
    Q_PROPERTY(int WasteFilm8 MEMBER WasteFilm8)
    Q_PROPERTY(QString Code MEMBER Code)
    Q_PROPERTY(QString RadTech MEMBER RadTech)
    Q_PROPERTY(QString Location MEMBER Location)
    Q_PROPERTY(QString Remarks MEMBER Remarks)
    Q_PROPERTY(QString XrayDateTime MEMBER XrayDateTime)
public:
    explicit frmFilmInventory(QWidget *parent = nullptr);

    int WasteFilm1 = 0;
    int WasteFilm2 = 0;
    int WasteFilm3 = 0;
    int WasteFilm4 = 0;
    int WasteFilm5 = 0;
    int WasteFilm6 = 0;
    int WasteFilm7 = 0;
    int WasteFilm8 = 0;
    QString Code;
    QString RadTech;
    QString Location;
    QString Remarks;
    QString XrayDateTime;

    // The location codes of the four options.
    static const QStringList LocationCodes;

    void Form_Load();
    void cmdSave_Click();
    void optLocation_Click(int index);
    void txtRadCode_KeyPress();

    QDateEdit *dtDateDone() const { return m_date; }
    QTimeEdit *dtTimeDone() const { return m_time; }

private:
    void loadUsed();
    void loadRequest();

    QLabel *m_fileNum = nullptr;
    QTextEdit *m_remarks = nullptr;
    QList<QRadioButton *> m_locations;
    QLineEdit *m_radCode = nullptr;
    QLabel *m_radTech = nullptr;
    QDateEdit *m_date = nullptr;
    QTimeEdit *m_time = nullptr;
};
