#pragma once

// The report browser's categories the current user may open, as the last application of the
// user's rights set them: census (right 9), radiology and statistical (10), financial (31).
struct ReportRightFlags
{
    bool census = false;
    bool radiology = false;
    bool financial = false;
};

ReportRightFlags &ReportRights();
