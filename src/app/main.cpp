#include "HospitalDb.h"
#include "frmListPrevPatients.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Radiology Information System"));
    HospitalDb::registerProcedures();
    installPrevPatientsPicker();

    frmMain main;
    main.Form_Load();
    if (main.ended())
        return 0;
    main.show();
    return QApplication::exec();
}
