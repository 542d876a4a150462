#include "AppWindows.h"
#include "HospitalDb.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Radiology Information System"));
    HospitalDb::registerProcedures();
    registerProgramWindows();

    frmMain main;
    main.Form_Load();
    if (main.ended())
        return 0;
    main.show();
    return QApplication::exec();
}
