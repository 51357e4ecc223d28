// Resource ids of the sizing bar tests.
#pragma once

#define IDR_BAR_HARNESS 400
#define IDD_BAR_TEST_FORM 401
#define IDC_BAR_TEST_EDIT 402
