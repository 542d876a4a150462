/*
 * Runs the shared code search for the section's kind of exam and returns the chosen code and name.
 * The section word becomes a search mode, and that mode decides both what is searched and which
 * record of the search object holds the answer.
 */
#include "SectionExamSearch.h"

#include "CodeSearchForm.h"

namespace SectionExamSearch {

int modeOf(const QString &sectionWord)
{
    if (sectionWord == QLatin1String("CTSCAN"))
        return CodeSearchMode::CTExams;
    if (sectionWord == QLatin1String("XRAY"))
        return CodeSearchMode::XRayExams;
    if (sectionWord == QLatin1String("ULTRA"))
        return CodeSearchMode::UltrasoundExams;
    if (sectionWord == QLatin1String("NUCLEAR"))
        return CodeSearchMode::NuclearExams;
    // Words not listed above, an empty one included, search the revenue items.
    return CodeSearchMode::OtherRevenues;
}

std::optional<PickedExam> pick(
    clsCodeSearch *search, const QString &sectionWord, const QString &revenueId, const QString &typed)
{
    if (!search)
        return std::nullopt;
    search->SearchMode = true;
    const int mode = modeOf(sectionWord);
    // Must be set before SearchListing runs; the other modes leave the field as it was.
    if (mode == CodeSearchMode::OtherRevenues)
        search->OtherSectionID = revenueId;
    if (!search->SearchListing(typed, mode))
        return std::nullopt;
    // Each mode leaves its pick in a different record, so a mode added to modeOf needs a case here
    // too, or the revenue record would be read for it.
    switch (mode) {
    case CodeSearchMode::CTExams:
        return PickedExam { search->CTExamRecord.ResultCode, search->CTExamRecord.CTExam };
    case CodeSearchMode::XRayExams:
        return PickedExam { search->XRayExamRecord.ResultCode, search->XRayExamRecord.XRAYExam };
    case CodeSearchMode::UltrasoundExams:
        return PickedExam { search->UltraSoundRecord.ResultCode, search->UltraSoundRecord.ULTRAExam };
    case CodeSearchMode::NuclearExams:
        return PickedExam { search->NuclearExamRecord.ResultCode, search->NuclearExamRecord.NuclearExam };
    default:
        return PickedExam { search->OtherRevenueRecord.ResultCode, search->OtherRevenueRecord.otherrevenue };
    }
}

} // namespace SectionExamSearch
