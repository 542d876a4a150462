#pragma once

#include "TestDb.h"

#include "../common/WindowFixture.h"

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "ChargeGridWidget.h"
#include "ChargeWindowParts.h"
#include "Windows.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

// The patient lists of the charging windows (frmPatientListOPD), answered by the fixture.
class FakePatientList : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool Valid MEMBER Valid)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
    Q_PROPERTY(QString ListCaption MEMBER handedOver)
    Q_PROPERTY(QString CurrentCaption MEMBER handedOver)
    Q_PROPERTY(QString PatientRecord MEMBER handedOver)
    Q_PROPERTY(QStringList PatientQuery MEMBER PatientQuery)
public:
    using QDialog::QDialog;
    bool Valid = false;
    QString ResultCode;
    QStringList PatientQuery;
    QString handedOver; // the list's captions and record, not read here
};

// A charging window's bench: a fresh demo database, the employee logged in to X-ray on a weekday
// morning within regular hours (no mark-up of the day or the hour), the code, drug and patient
// searches on it, and the modal responder: the patient list picks `patient` (or is cancelled),
// the films dialog gives `filmCount` films of the first size, the window under test is activated
// (when it has an activation) and handed to the test's drive, and every other window is recorded
// in `otherDialogs` and answered by `answerOther`, or rejected without one. The message boxes are
// recorded by the database (db->messageTexts()).
class ChargingWindowFixture
{
public:
    // The fakes under the names the windows open them by; once per test case.
    static void registerFakes();

    // In init(): false when the log-in failed.
    bool start(const QString &employee = QStringLiteral("CLERK01"));
    // In cleanup(): the responder, the searches and the switches tests turn back to their defaults.
    void stop();

    // Shows the window registered as `name` modally with `handOver` set and drives it.
    template <class W>
    int open(
        const QString &name, const std::function<void(W &)> &drive, const Windows::Properties &handOver = {})
    {
        return show<W>(name, drive, handOver).result;
    }
    template <class W>
    Windows::Outcome show(
        const QString &name, const std::function<void(W &)> &drive, const Windows::Properties &handOver = {})
    {
        m_window = [drive](QDialog *d, int &result) {
            auto *w = qobject_cast<W *>(d);
            if (!w)
                return false;
            if constexpr (requires(W & x) { x.Form_Activate(); })
                w->Form_Activate();
            if (drive)
                drive(*w);
            result = w->result();
            return true;
        };
        return Windows::showModal(name, handOver);
    }

    // Opens the out-patient, in-patient or assessment window as the main window opens it (nothing
    // handed over), takes the demo's out-patient (the in-patient window: admission 240101), enters a
    // chest X-ray and a reason, and hands the window to `drive` ready to be saved. The late-charge
    // window (frmReceivableEntry) is opened as the billed-patient search opens it, for the billed
    // out-patient O24-0111B.
    int openReadyToSave(const QString &name, const std::function<void(ChargeRequestWindow &)> &drive);

    // The billed-patient search as Receivable Entry opens it: the billed out-patient LAUREL is
    // searched and picked, which opens the late-charge window. False for any other window.
    static bool pickBilledPatient(QDialog *dialog);

    // Types `code` into the code cell of line `row` under `department` and presses Enter.
    template <class W> static void enterExam(W &w, int row, const QString &department, const QString &code)
    {
        ChargeGridEditor &e = w.entry().editor();
        ChargeGridModel &m = w.entry().model();
        while (m.lineCount() < row)
            m.appendLine();
        m.setCell(row, OutPatientColumn::Department, department);
        e.leaveCell();
        e.setCurrent(row, OutPatientColumn::Code);
        e.enterCell();
        e.editorChanged(code);
        e.editorKeyPress(13);
        w.grid()->sync();
    }

    // The remarks of the employee's latest log-in row: what the windows logged.
    QString logRemarks() const;
    // The rows of the tables every charge save writes to (requests, charges, assessments, audit).
    qint64 rowsWritten() const;

    std::unique_ptr<TestDb> db;
    bool pick = true;
    QString patient;
    int filmCount = 0;
    QStringList otherDialogs; // name and caption of each
    std::function<int(QDialog &)> answerOther; // the result of each other window's show

private:
    QString m_employee;
    std::function<bool(QDialog *, int &)> m_window;
};
