// Resource ids of the test programs' own templates.
#pragma once

#define IDD_TEST_NAME 1990
#define IDC_TEST_NAME 1991
#define IDC_TEST_CHECK 1992
