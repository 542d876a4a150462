#pragma once

#include <QString>
#include <optional>

class clsCodeSearch;

// The exam search of the current section through the code search: the X-ray, CT, ultrasound
// and nuclear sections search their own exam tables, every other section its revenue items.
struct PickedExam
{
    QString code;
    QString name;
};

namespace SectionExamSearch {
// The search mode of a section word.
int modeOf(const QString &sectionWord);
// Offers the pick list when the typed code does not name one exam; nothing when the user
// chose none (or there is no search).
std::optional<PickedExam> pick(
    clsCodeSearch *search, const QString &sectionWord, const QString &revenueId, const QString &typed);
} // namespace SectionExamSearch
