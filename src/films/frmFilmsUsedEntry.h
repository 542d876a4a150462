#pragma once

#include "FilmRequestWindow.h"

// Films Used Editing: corrects how many films of each size one request used. Save records the
// counts on the request and, at the stock site, posts the change of each count to the film
// stock, in one transaction; the caller reads Valid and Film1 to Film8.
class frmFilmsUsedEntry : public FilmRequestWindow
{
    Q_OBJECT
public:
    explicit frmFilmsUsedEntry(QWidget *parent = nullptr);

    void Form_Load();
    void cmdSave_Click();
};
