#pragma once
#include <QString>

class QWidget;

// The coaching screens the main window and the console open. Each is
// created on first use (as a child of the first parent's window) and kept
// for the rest of the run. Rights are tested by the caller.
namespace services {

// "私教管理" (the coaching overview).
void openCoaching(QWidget *parent);
// "私教项目管理" (the coaching items).
void openCoachingItems(QWidget *parent);
// "购买私教" and "私教消费" for the member the console shows; true when
// lessons were booked or taken.
bool openLessonPurchase(QWidget *parent, const QString &hySn);
bool openLessonUse(QWidget *parent, const QString &hySn);

}  // namespace services
