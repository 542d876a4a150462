#pragma once

#include <QList>

class SqlConnection;

// The schema steps, one per file in this folder, each named by the version it brings the
// schema to: Vnnnn_subject.cpp defines `void Vnnnn_subject(const SqlConnection &)`. The build
// makes the list of steps from the file names and stops when a version is missing or taken
// twice, so two changes that both add "the next step" collide visibly. A step that has shipped
// never changes; a change is a new step.
namespace HospitalDb::SchemaSteps {

struct Step
{
    int version;
    const char *name;
    void (*run)(const SqlConnection &);
};

// In version order, the first being version 1.
const QList<Step> &all();

} // namespace HospitalDb::SchemaSteps
