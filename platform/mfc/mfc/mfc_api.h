// How the stand-in's classes cross the boundary of mfc.dll.
#pragma once

// The DLL exports its classes; the programs and libraries built on it import
// them. The portable classes also build natively, where nothing is exported.
#if defined(_WIN32)
#  if defined(MFC_BUILDING_DLL)
#    define MFC_API __declspec(dllexport)
#  else
#    define MFC_API __declspec(dllimport)
#  endif
#else
#  define MFC_API
#endif
