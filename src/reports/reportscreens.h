#pragma once

class QWidget;

// The console opens the screens of the takings and staff reports here.
namespace reports {

void openBusinessReport(QWidget *parent);
void openShiftStatistics(QWidget *parent);
void openStaff(QWidget *parent);
void openStaffPerformance(QWidget *parent);

}  // namespace reports
