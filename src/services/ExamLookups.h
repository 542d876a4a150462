#pragma once

#include <QString>

// The exam master record of the current department.
class clsLoadExam
{
public:
    // Reads the exam of the current department. Without a row only Found changes: every other
    // property keeps its value, except the fixed-rate flag, which an unknown exam clears.
    void LoadExam(const QString &examCode);
    // The exam's result form type into ResultCode; an exam the price list lacks leaves it.
    void LoadExam_OtherDEtails(const QString &examCode, const QString &revenueID);
    // Whether the exam is charged at a fixed rate, from the exam table of its section (CT, XR,
    // US and NU keep their own; any other department reads the current department's price
    // list). Only a FixRate of exactly "N" answers false; an exam not found answers true.
    bool ISExamFixRate(const QString &revenueID, const QString &itemID);

    QString ResultCode;
    // The department the caller works in; the look-ups read the current department.
    QString RevenueID;

    bool Found = false;
    QString ExamID;
    QString Exam;
    QString SectionID;
    QString Section;
    double RateA = 0;
    double RateB = 0;
    double RateC = 0;
    double RateD = 0;
    double RateE = 0;
    QString Status;
    QString Classification;
    QString ReportGroup;
    QString ReportGroupName;
    // The exam last found is charged at a fixed rate.
    bool FixRate() const { return m_fixRate; }

private:
    bool m_fixRate = false;
};

// Small questions about exams, files and admissions. A missing row is an answer (False or empty
// text), never an error; database errors reach the caller.
namespace ModFunc {
// The shared exam record, created on first use.
clsLoadExam &SharedExam();
// The department argument is accepted as callers pass it; the current department is asked.
bool GetExamFixRate(const QString &examCode, const QString &departmentCode);
bool CheckSectionID(const QString &examCode);
// The patient's file number in the current department.
QString SearchFileNumber(const QString &hospNum);
QString GetExecutivePackage(const QString &admissionNum);
// The equipment of an interpretation code, from the interpretation table of the department.
QString GetExamEquipment(const QString &interpretationCode, const QString &departmentCode);
bool LoadPendingRequestPatient(const QString &admissionNum);
} // namespace ModFunc
