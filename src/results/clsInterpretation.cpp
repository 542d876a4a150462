#include "clsInterpretation.h"

// The look-up itself is the radiologist's (clsRadiologist::Validate); the department only
// scopes the template properties.
void clsInterpretation::setRevenueID(const QString &revenueId)
{
    m_revenueId = revenueId;
}

const Rows &clsInterpretation::result() const
{
    return m_rows;
}
