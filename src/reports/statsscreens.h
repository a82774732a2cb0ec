#pragma once
#include "ui/periodmenu.h"

class QWidget;

// The member statistics windows, opened from the console, and the pieces
// their filter panels share.
namespace reports {

void openRenewalStats(QWidget *parent);      // TF_Hyjftj
void openVisitStats(QWidget *parent);        // TF_Hylftj
void openConsumptionStats(QWidget *parent);  // TF_Hyxftj
void openRedemptionStats(QWidget *parent);   // TF_Dhsptj

// The date pair of a filter panel (ui/periodmenu.h).
using ui::DatePair;
using ui::addDatePair;

}  // namespace reports
