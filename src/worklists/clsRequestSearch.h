#pragma once

#include <QString>

// Finds the request, or the requests of one charge slip, that a window is to work on in one
// department. The request-search procedure is called with the text; when it finds nothing the
// request pick list (window "frmSearchRequest") lets the user mark the requests of one slip,
// which are then fetched by their numbers. On true the properties hold the first request's
// values and the three selection globals (gSelectedRequestNums, gSelectedExamIDs,
// gSelectedExams) every request's; on false both are as they were.
class clsRequestSearch
{
public:
    QString RevenueID; // the department searched
    bool CancelMode = false; // among the requests that may be cancelled

    bool Validate(const QString &text);
    bool ValidateORNum(const QString &text);
    bool ValidateFileNumOR(const QString &text);
    bool ValidateFileNum(const QString &text);

    QString Requestnum() const; // gSelectedRequestNums
    QString ExamID() const; // gSelectedExamIDs
    QString Exam() const; // gSelectedExams
    QString RefNum() const { return m_refNum; }
    QString HospNum() const { return m_hospNum; }
    QString IdNum() const { return m_idNum; }
    QString SectionID() const { return m_sectionId; }
    QString DoctorID() const { return m_doctorId; }
    QString Status() const { return m_status; }
    QString TransDate() const { return m_transDate; } // MM/dd/yyyy
    QString TransTime() const { return m_transTime; } // hh:mm AM/PM

private:
    struct Member
    {
        QString procedure; // of the first call and of the call after a pick
        QString firstMode;
        QString pickedMode;
        QString title; // of the pick list
    };
    bool run(const Member &member, const QString &text);

    QString m_refNum;
    QString m_hospNum;
    QString m_idNum;
    QString m_sectionId;
    QString m_doctorId;
    QString m_status;
    QString m_transDate;
    QString m_transTime;
};
