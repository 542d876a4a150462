#include "AppWindows.h"
#include "Application.h"
#include "CurrentUser.h"
#include "HospitalDb.h"
#include "PagesOwed.h"
#include "ProgramHelp.h"
#include "frmMain.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Asked before the application exists, so that the help needs no display.
    if (ProgramHelp::asked(arguments)) {
        std::fputs(ProgramHelp::text().toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Before Qt takes its options (-platform, -display, -style) out of argv.
    Application::noteStart(argc, argv);
    Application app(argc, argv);
    PagesOwed::lookAtCopiesLeft();
    HospitalDb::registerProcedures();
    registerProgramWindows();
    CurrentUser::loadDriverAhead();

    frmMain main(nullptr, frmMain::Building::AtLogIn);
    main.Form_Load();
    // Every end of the program leaves through Application: pages still owed are stayed for.
    if (main.ended())
        return Application::ending(0);
    main.show();
    return Application::ending(QApplication::exec());
}
