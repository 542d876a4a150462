#pragma once

#include "ChargeEntry.h"

#include <QString>
#include <optional>

// The out-patient request's lines without widgets: the grid and its editing rules, what Enter
// commits in each look-up column (department, exam, supply or doctor-fee code, reader,
// professional-fee doctor), the line amounts with the department's mark-ups, the totals and the
// supplies built into the exams. The window forwards its grid's events to the editor and shows
// what this class computed; a test drives it directly.
class OutPatientEntry : public ChargeEntry
{
public:
    explicit OutPatientEntry(Switches switches = Switches::current());

    // The registration number the exams are priced for (the window's txtOPDNo).
    std::function<QString()> patientKey;

    // The department's optional STAT mark-up (+, *, ...), read again on every STAT choice.
    std::optional<MarkupRate> markUpOption;

    bool LookupFeeDoctor(const QString &code) override;
    void ComputeRowAmount() override;
    void InitMarkUps() override;
    void StatChosen(int row, const QString &choice) override;
    double total() const override; // the sum of the line amounts
    // Before a save: a coded line whose Routine/Stat choice was never entered is saved as
    // routine, and its Stat cell says so, as a line does whose choice was passed through.
    void showUnchosenAsRoutine();
    // " Exam (code : …) Charge Counter : n" after a free item's code was committed; empty until.
    QString chargeCountCaption() const { return m_chargeCount; }
    QString lineDepartment() const { return m_lineDepartment; }

protected:
    void commitDepartment(int row, const QString &value) override;
    void commitCode(int row, const QString &value, const QString &department) override;
    // The professional fee's cell shows 0 while its doctor is looked up.
    void commitProfFee(int row, const QString &value) override;

private:
    QString m_lineDepartment;
    QString m_chargeCount;
};
