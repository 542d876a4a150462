#pragma once

#include "WindowFixture.h"

#include "Clock.h"
#include "Components.h"
#include "DemoRoads.h"
#include "MonitoringModel.h"
#include "UserRights.h"
#include "frmStatusPatientList.h"

#include <QDialog>
#include <QDir>
#include <QTest>
#include <QWidget>

// What the tests that walk a road through several windows share.
namespace RoadFixture {

// The row of `request` in the monitoring list after a search, or -1.
inline int listedRow(frmStatusPatientList &list, const QString &request)
{
    list.Search();
    if (!QTest::qWaitFor([&list] { return !list.isSearching(); }, 20000))
        return -1;
    for (int r = 0; r < list.model()->rowCount(); ++r) {
        if (list.model()->cell(r, MonitoringModel::Accession) == request)
            return r;
    }
    return -1;
}

// Answers the out-patient search component's patient list, when `d` is it, with `registration`
// picked.
inline bool pickFromPatientList(QDialog *d, const QString &registration)
{
    if (d->objectName() != QLatin1String("frmPatientListOPD"))
        return false;
    d->setProperty("Valid", true);
    d->setProperty("ResultCode", registration);
    return true;
}

// Shows a window that a test drives from the modal responder as the program shows it, so that its
// grids are laid out, and scrolled to the cell being typed in, at their real size.
inline void showOnScreen(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("%s was not shown on the screen", qPrintable(window->objectName()));
}

// With RIS_SCREENSHOTS naming a folder, saves a picture of the window there as <name>.png, to be
// looked at as its user sees it.
inline void keepPicture(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("RIS_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Logged in on the demo day as the main window's session leaves the program: the exam code search
// loaded, every clock at ten o'clock of the demo's day.
inline bool logInOnDemoDay(TestDb &db)
{
    HospitalDb::loadDemoDay(db.open());
    Clock::setFixed(QDateTime(db.open().serverNow().date(), QTime(10, 0)));
    if (!WindowFixture::logIn(db, QStringLiteral("ADMIN01")))
        return false;
    // With the user's rights, so that what the user may open (the report browser's panels) opens.
    ModFunc::ApplyUserRights(nullptr);
    G().gCodeSearch = std::make_unique<CodeSearch>();
    G().gCodeSearch->setConnection(&db.connection());
    // The ward inbox lists its waiting lines as it opens, as the departments that load them at
    // once see it.
    G().gAutoLoadPendingRequest = true;
    return true;
}

} // namespace RoadFixture
