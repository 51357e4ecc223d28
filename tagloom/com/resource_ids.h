// Resource numbers of Tagloom.dll.
#pragma once

#define IDR_EXIF 101 // the registration script, type REGISTRY
