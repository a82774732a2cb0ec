/*
 * Builds the shift statistics dialog. The user picks a start and an end as date plus time to the
 * minute. search() turns these into a span with shiftSpan, asks businessSummary for it and shows
 * the result in a SummaryPanel along with the current operator. prepare() sets the start from the
 * session's shiftStart and the end to db::Clock::now(), then searches. print() previews the
 * panel's HTML, and 开始交班 writes "jb" into the session's handoverText and accepts the dialog.
 */
#include "reports/tf_jbtj.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "reports/core/business.h"
#include "reports/tf_yybb_summary.h"
#include "ui/action.h"
#include "ui/report.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace reports {

TF_Jbtj::TF_Jbtj(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Jbtj"));
    setWindowTitle(QStringLiteral("交班统计"));
    // The two lambdas give all four editors the same formats. The time editors show HH:mm only, so
    // seconds cannot be entered.
    const auto date = [this](const char *name) {
        auto *box = ui::named(new QDateEdit(this), name);
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        box->setCalendarPopup(true);
        return box;
    };
    const auto time = [this](const char *name) {
        auto *box = ui::named(new QTimeEdit(this), name);
        box->setDisplayFormat(QStringLiteral("HH:mm"));
        return box;
    };
    tdate1 = date("tdate1");
    ttime1 = time("ttime1");
    tdate2 = date("tdate2");
    ttime2 = time("ttime2");
    auto *btnCx = ui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnCx"), this, false);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    for (QWidget *w : {static_cast<QWidget *>(tdate1), static_cast<QWidget *>(ttime1)}) top->addWidget(w);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    for (QWidget *w : {static_cast<QWidget *>(tdate2), static_cast<QWidget *>(ttime2)}) top->addWidget(w);
    top->addWidget(btnCx);
    top->addStretch(1);
    summary_ = ui::named(new SummaryPanel(this), "summary");
    auto *btnPrint = ui::button(QStringLiteral("打印"), QStringLiteral("btnPrint"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出"), QStringLiteral("btnExit"), this, false);
    auto *btnJb = ui::button(QStringLiteral("开始交班"), QStringLiteral("btnJb"), this, false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(summary_, 1);
    layout->addLayout(ui::buttonRow({btnPrint, btnExit, btnJb}));
    resize(820, 460);

    connect(btnCx, &QPushButton::clicked, this, &TF_Jbtj::search);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Jbtj::print);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnJb, &QPushButton::clicked, this, &TF_Jbtj::startHandover);
}

void TF_Jbtj::prepare()
{
    // shiftStart must match yyyy-MM-dd hh:mm:ss exactly. If it is empty or in another format, the
    // parse is invalid and the start falls back to now, so the first query covers now to now.
    QDateTime start = QDateTime::fromString(app::session().shiftStart, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QDateTime now = db::Clock::now();
    if (!start.isValid()) start = now;
    tdate1->setDate(start.date());
    ttime1->setTime(start.time());
    tdate2->setDate(now.date());
    ttime2->setTime(now.time());
    search();
}

void TF_Jbtj::search()
{
    // Seconds are dropped by building QTime from hour and minute only; an editor holding 08:30:45
    // gives 08:30:00.
    const QDateTime from(tdate1->date(), QTime(ttime1->time().hour(), ttime1->time().minute()));
    const QDateTime to(tdate2->date(), QTime(ttime2->time().hour(), ttime2->time().minute()));
    const Span span = shiftSpan(from, to);
    ui::runAction(this, [&] {
        // span.start gets ":00" appended before it is shown, while span.end is shown as shiftSpan
        // returned it.
        summary_->show(businessSummary({span, {}}), span.start + QStringLiteral(":00"), span.end,
                       app::session().currentOperator);
    });
}

void TF_Jbtj::print() { ui::ReportPreview::show(summary_->reportHtml(), this); }

void TF_Jbtj::startHandover()
{
    // handoverText is set before accept(), so a caller that checks the session after an accepted
    // result sees "jb"; 退出 rejects and leaves it unchanged.
    app::session().handoverText = QStringLiteral("jb");
    accept();
}

void TF_Jbtj::keyPressEvent(QKeyEvent *event)
{
    // Only a bare F2 searches; F2 with any modifier, and all other keys, go to BaseDialog.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        search();
        return;
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace reports
