// Root classes and the framework's assignment error.
#include "forms/objects.h"

#include "forms/exceptions.h"

#include <string>

// Assignment is tried from both sides: Assign passes the work to the source's AssignTo, whose
// default throws EConvertError naming both classes.
void Abort()
{
    throw EAbort();
}

void TPersistent::Assign(const TPersistent* Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) const
{
    Dest->AssignError(this);
}

// A null Source is reported as "nil".
void TPersistent::AssignError(const TPersistent* Source) const
{
    const std::string source = Source ? Source->ClassName() : "nil";
    throw EConvertError("Cannot assign a " + source + " to a " + ClassName());
}
