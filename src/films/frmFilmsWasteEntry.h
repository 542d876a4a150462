#pragma once

#include "FilmRequestWindow.h"

// Films Wasted Entry: corrects how many films of each size one request spoiled. Save records
// the spoiled counts on the request (its causes, location, technologist and date stay) and, at
// the stock site, posts their change to the film stock, in one transaction; Film1 to Film8 hand
// the spoiled counts back.
class frmFilmsWasteEntry : public FilmRequestWindow
{
    Q_OBJECT
public:
    explicit frmFilmsWasteEntry(QWidget *parent = nullptr);

    void Form_Load();
    void cmdSave_Click();
};
