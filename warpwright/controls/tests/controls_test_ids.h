// Resource ids of the control tests.
#pragma once

#define IDM_TEST_POPUP 300
#define IDC_TEST_FIRST 301
#define IDC_TEST_SECOND 302
