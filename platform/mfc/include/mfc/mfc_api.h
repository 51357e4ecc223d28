// How the stand-in's classes cross the boundary of mfc.dll (MFC_API).
#pragma once

#include "mfc/mfc_export.h"
