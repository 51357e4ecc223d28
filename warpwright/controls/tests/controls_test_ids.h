// Resource ids of the control tests.
#pragma once

#define IDM_TEST_POPUP 300
#define IDC_TEST_FIRST 301
#define IDC_TEST_SECOND 302

#define IDM_TEST_ICON_MENU 310
#define ID_TEST_OPEN 311
#define ID_TEST_EXIT 312
#define ID_TEST_CUT 313
#define ID_TEST_SELECT_ALL 314
#define IDR_TEST_TOOLBAR 320
