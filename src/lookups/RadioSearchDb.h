#pragma once

// Installs the search objects of the patient and file-number search component that answer
// from the hospital database.
void installRadioSearch();
