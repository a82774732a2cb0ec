#pragma once
#include "reports/core/business.h"

#include <QMap>
#include <QWidget>

class QLabel;

namespace reports {

// The summary of all money taken in ("综合情况"), shared by the business
// report and the shift statistics: the period and operator, the groups of
// figures and the note on cash income. Each figure label is named after its
// report variable (khsf, xhjsf ... xjsr).
class SummaryPanel : public QWidget {
    Q_OBJECT
public:
    explicit SummaryPanel(QWidget *parent = nullptr);
    // Shows the figures; start and end as shown after "查询日期：".
    void show(const BusinessSummary &summary, const QString &start, const QString &end, const QString &operatorText);
    // Every figure zero.
    void clear(const QString &start, const QString &end, const QString &operatorText);
    QString value(const QString &variable) const;
    // The "综合情况表" report of the figures shown.
    QString reportHtml() const;

private:
    QMap<QString, QLabel *> values_;
    QLabel *period_;
    QLabel *operator_;
    QString start_;
    QString end_;
    QString operatorText_;
};

}  // namespace reports
