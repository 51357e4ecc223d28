// IExif, the dual interface of Tagloom's Exif class, as its clients call it
// through the vtable. The slot order follows the type library.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "tagloom_ids.h"

struct IExif : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE ReadImage(BSTR strFilePath, short* iErrNumber) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MainExifName(VARIANT* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MainExifInfo(VARIANT* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MakerExifName(VARIANT* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MakerExifInfo(VARIANT* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MainUbound(short* pVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MakerUbound(short* pVal) = 0;
};

// Status codes of ReadImage above 0 mean the main texts were read; 11 and
// 111 mean a maker note was decoded too.
