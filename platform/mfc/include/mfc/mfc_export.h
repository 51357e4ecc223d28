// How the stand-in's classes cross the DLL boundary: exported while the mfc
// DLL is built, imported by its users, plain in the native build.
#pragma once

#if defined(_WIN32)
#if defined(MFC_BUILDING_DLL)
#define MFC_API __declspec(dllexport)
#else
#define MFC_API __declspec(dllimport)
#endif
#else
#define MFC_API
#endif
