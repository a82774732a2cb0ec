/*
 * Lays out the summary panel from one static table of groups and figures, making a value label for
 * each figure keyed by its variable name, and fills those labels from a BusinessSummary. show
 * keeps the period and operator texts it was given, so that reportHtml can later rebuild the same
 * figures as a two-column table, reading the values back from the labels. Amounts go through
 * summaryAmount, and the two lesson counts are shown as plain numbers.
 */
#include "reports/tf_yybb_summary.h"

#include "db/clock.h"
#include "ui/report.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace reports {

namespace {

// One figure: variable is the label's object name and map key, caption its visible text, and count
// marks the lesson counts.
struct Figure {
    const char *variable;
    const char *caption;
    bool count;
};

struct Group {
    const char *title;
    QVector<Figure> figures;
};

const QVector<Group> &groups()
{
    // Built once on first use and shared by the constructor and reportHtml, so the panel and its
    // report list the same figures in the same order. Two groups both show "金额合计：", so their keys
    // differ (jehj and jehj2) to keep one label each in values_.
    static const QVector<Group> all = {
        {"会员交费情况", {{"khsf", "开户收费：", false}, {"xhjsf", "续会籍收费：", false}, {"czkjf", "储值卡交费：", false}, {"czyh", "储值优惠：", false}}},
        {"会员消费情况", {{"czkxf", "储值卡消费：", false}, {"xjxf", "现金消费：", false}, {"xykxf", "信用卡消费：", false}, {"xfhj", "消费合计：", false}}},
        {"购买私教情况", {{"gmsl", "购买数量：", true}, {"zssl", "赠送数量：", true}, {"jehj", "金额合计：", false}}},
        {"衣柜出租情况", {{"zjhj", "租金合计：", false}, {"yjhj", "押金合计：", false}, {"jehj2", "金额合计：", false}}},
        {"综合财务情况", {{"xjsr", "现金收入：", false}}},
    };
    return all;
}

// Shown under the groups and again as a closing line of the printed report.
const QString note = QStringLiteral("现金收入是该时间段内收入现金的合计，包括开户收费+续会籍收费+储值卡充值+现金消费+购买私教+衣柜租金+衣柜押金");

}  // namespace

SummaryPanel::SummaryPanel(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    period_ = new QLabel(this);
    period_->setObjectName(QStringLiteral("lblPeriod"));
    operator_ = new QLabel(this);
    operator_->setObjectName(QStringLiteral("lblOperator"));
    top->addWidget(period_);
    top->addSpacing(30);
    top->addWidget(operator_);
    top->addStretch(1);
    layout->addLayout(top);
    auto *grid = new QGridLayout;
    int at = 0;
    // Five groups are placed three to a row by at/3 and at%3: cells (0,0), (0,1), (0,2), (1,0) and
    // (1,1).
    for (const Group &group : groups()) {
        auto *box = new QGroupBox(QString::fromUtf8(group.title), this);
        auto *form = new QGridLayout(box);
        int row = 0;
        for (const Figure &figure : group.figures) {
            form->addWidget(new QLabel(QString::fromUtf8(figure.caption), box), row, 0, Qt::AlignRight);
            auto *value = new QLabel(box);
            value->setObjectName(QString::fromLatin1(figure.variable));
            value->setMinimumWidth(120);
            form->addWidget(value, row, 1);
            // The key is the figure's variable, the same text show and value look up.
            values_.insert(QString::fromLatin1(figure.variable), value);
            ++row;
        }
        // The stretch after the last row keeps the labels at the top of a group box that is taller
        // than its rows.
        form->setRowStretch(row, 1);
        grid->addWidget(box, at / 3, at % 3);
        ++at;
    }
    layout->addLayout(grid);
    auto *noteLabel = new QLabel(note, this);
    noteLabel->setWordWrap(true);
    noteLabel->setStyleSheet(QStringLiteral("color: #a03020;"));
    layout->addWidget(noteLabel);
    layout->addStretch(1);
}

void SummaryPanel::clear(const QString &start, const QString &end, const QString &operatorText)
{
    show(BusinessSummary(), start, end, operatorText);
}

void SummaryPanel::show(const BusinessSummary &s, const QString &start, const QString &end, const QString &operatorText)
{
    // Kept so that reportHtml prints the period and operator of the figures last shown.
    start_ = start;
    end_ = end;
    operatorText_ = operatorText;
    period_->setText(QStringLiteral("查询日期：") + start + QStringLiteral("  至  ") + end);
    operator_->setText(QStringLiteral("操作员：") + operatorText);
    // Looks the label up by variable name; every name used below comes from groups(), so each
    // lookup finds a label created in the constructor.
    const auto amount = [this](const char *variable, db::Money m) { values_[QLatin1String(variable)]->setText(summaryAmount(m)); };
    amount("khsf", s.opening);
    amount("xhjsf", s.renewal);
    amount("czkjf", s.topUp);
    amount("czyh", s.topUpBonus);
    amount("czkxf", s.storedValueSpent);
    amount("xjxf", s.cashSpent);
    amount("xykxf", s.creditSpent);
    amount("xfhj", s.spentTotal);
    // The two lesson counts are shown as whole numbers, not as money.
    values_[QStringLiteral("gmsl")]->setText(QString::number(s.boughtLessons));
    values_[QStringLiteral("zssl")]->setText(QString::number(s.freeLessons));
    amount("jehj", s.coachingAmount);
    amount("zjhj", s.rent);
    amount("yjhj", s.deposit);
    amount("jehj2", s.lockerTotal);
    amount("xjsr", s.cashIncome());
}

QString SummaryPanel::value(const QString &variable) const
{
    // An unknown variable finds no label and gives an empty text.
    const QLabel *label = values_.value(variable);
    return label ? label->text() : QString();
}

QString SummaryPanel::reportHtml() const
{
    // Each group gives a title row with an empty amount, followed by one caption and value row per
    // figure.
    QVector<QStringList> rows;
    for (const Group &group : groups()) {
        rows.append({QString::fromUtf8(group.title), QString()});
        for (const Figure &figure : group.figures)
            rows.append({QString::fromUtf8(figure.caption), value(QString::fromLatin1(figure.variable))});
    }
    // The values are the label texts as shown, so the report matches the panel; it closes with the
    // note and the current time text.
    return ui::tableReportHtml(QStringLiteral("综合情况表"),
                               {QStringLiteral("查询日期：") + start_ + QStringLiteral("至") + end_,
                                QStringLiteral("操作员：") + operatorText_},
                               {QStringLiteral("项目"), QStringLiteral("金额")}, rows,
                               {note, QStringLiteral("打印日期：") + db::Clock::nowText()}, {false, true});
}

}  // namespace reports
