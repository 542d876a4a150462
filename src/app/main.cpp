#include "AppWindows.h"
#include "Application.h"
#include "HospitalDb.h"
#include "frmMain.h"

int main(int argc, char *argv[])
{
    Application app(argc, argv);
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
