#pragma once

#include "TestDb.h"

#include "Globals.h"
#include "Launchers.h"
#include "frmMain.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace LauncherFixture {

// The main window of a fresh log-in of `employee`, who holds only the user rights `rights` (as
// stored: "|1|18"), with the charging right on; then its button or menu item `control` pressed.
// Every window it opens goes to `answer`; the message boxes are recorded by `db`. False (with a
// warning) when the main window ended or the control is not wired to its launcher.
inline bool press(TestDb &db, const QString &employee, const QString &rights, const QString &control,
    const std::function<int(QDialog *)> &answer)
{
    db.open().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? WHERE EmployeeID = ?"),
        { rights, employee });
    db.recordMessages();
    db.answerLogIn(employee, answer);
    frmMain main;
    main.Form_Load();
    if (main.ended()) {
        qWarning("the main window ended at its load");
        return false;
    }
    G().gRightCharging = true;
    const Launcher *l = Launchers::of(control);
    if (!l || !l->wired()) {
        qWarning("%s is not wired to a launcher", qPrintable(control));
        return false;
    }
    if (auto *a = main.findChild<QAction *>(control)) {
        a->setEnabled(true);
        a->trigger();
    } else if (auto *b = main.findChild<QPushButton *>(control)) {
        b->setEnabled(true);
        b->click();
    } else {
        qWarning("no control %s", qPrintable(control));
        return false;
    }
    return true;
}

// The same with the single user right `right`.
inline bool press(TestDb &db, const QString &employee, int right, const QString &control,
    const std::function<int(QDialog *)> &answer)
{
    return press(db, employee, QStringLiteral("|%1").arg(right), control, answer);
}

} // namespace LauncherFixture
