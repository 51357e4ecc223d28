// The module and resource handles the framework loads resources from.
#pragma once

#include "mfc/mfc_api.h"

#include <windows.h>

MFC_API HINSTANCE AfxGetInstanceHandle() noexcept;
MFC_API HINSTANCE AfxGetResourceHandle() noexcept;
MFC_API void AfxSetResourceHandle(HINSTANCE hInstResource) noexcept;
// The module that holds the resource: the resource module, else the program.
MFC_API HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) noexcept;
