/* Ids of the resource test script. */
#define IDS_GREETING 1
#define IDS_ACCENTED 2
#define IDI_DRIVE 10
#define IDB_STRIPES 11
#define IDA_MAIN 20
#define IDD_SAMPLE 30
#define IDM_MAIN 30
#define IDH_TABLE 40
#define IDH_SAMPLE 41
