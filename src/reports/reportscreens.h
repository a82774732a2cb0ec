#pragma once

class QWidget;

// The console opens the screens of the takings and staff reports here.
namespace reports {

// "营业报表".
void openBusinessReport(QWidget *parent);
// "员工信息".
void openStaff(QWidget *parent);
// "员工业绩管理".
void openStaffPerformance(QWidget *parent);
// "交班统计(&Y)": true when the operator pressed "开始交班", on which the
// main window changes the shift.
bool openShiftStatistics(QWidget *parent);

}  // namespace reports
