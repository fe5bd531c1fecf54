// Failures while exporting a project; the message is shown to the user as it is.
#pragma once

#include "util/u_error.h"

class EExportError : public EFolivantError
{
public:
    using EFolivantError::EFolivantError;
};
