#pragma once

#include "Components.h"

#include <QString>

class QWidget;

// The result-entry component of exams whose result has a form of its own (the exam's form type).
// Ours opens the program's result entry window on the request, under the name of the exam's
// result form in the department's form-format master file, so that the result is written,
// saved, verified and printed as any other. A workstation switches it off in its settings
// ("KORVANRADIOLOGY", "RESULTENTRY", "Component" = "none"; "builtin" is the default).
class ResultEntryComponent : public Component
{
public:
    ResultEntryComponent()
        : Component(QStringLiteral("RadioResultEntry.clsResultEntry"))
    {
    }
    static bool switchedOn();

    QString RevenueID;
    QString Requestnum;
    // Opens result entry for the request and answers its window; null when it did not open (the
    // window has told the user why). Throws RadError without a connection or when the look-up
    // fails.
    QWidget *ShowResultEntry();
};
