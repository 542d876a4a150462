#pragma once

#include "Rows.h"
#include "clsRadiologist.h"

#include <QString>

// The interpretation record: a radiologist look-up (Validate finds the doctor a text names,
// with the pick list when it names several) that also carries a template's properties. Nothing
// fills the template properties yet; they read empty until a caller sets them.
class clsInterpretation : public clsRadiologist
{
public:
    void setRevenueID(const QString &revenueId);
    QString SectionID;
    QString Code() const { return m_code; }
    QString Description() const { return m_description; }
    QString ExamCode() const { return m_examCode; }
    QString Normal() const { return m_normal; }
    QString SectionName() const { return m_sectionName; }
    // The rows the record was read from; none until something reads them.
    const Rows &result() const;

private:
    QString m_revenueId;
    QString m_code;
    QString m_description;
    QString m_examCode;
    QString m_normal;
    QString m_sectionName;
    Rows m_rows;
};
