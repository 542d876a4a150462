/*
 * Hands out the one event object, created at first use.
 */
#include "ProgramEvents.h"

ProgramEvents &ProgramEvents::hub()
{
    static ProgramEvents events;
    return events;
}
