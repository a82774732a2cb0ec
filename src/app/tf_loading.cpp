/*
 * Shows a frameless, always-on-top splash with a gradient background and a message line driven by
 * a timer. Showing sets the first message and starts the timer, and each tick moves to the next
 * message. The tick after the third message stops the timer and accepts, which ends exec.
 */
#include "app/tf_loading.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

TF_Loading::TF_Loading(QWidget *parent, int stepMs) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Loading"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog);
    setFixedSize(480, 260);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#TF_Loading{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #2f6fa8,stop:1 #173d63);}"
                                 "QLabel{color:white;}"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(QStringLiteral("澄川瑜伽会所管理系统"), this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setAlignment(Qt::AlignCenter);
    QFont big = picture->font();
    big.setPointSize(22);
    big.setBold(true);
    picture->setFont(big);
    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(picture, 1);
    layout->addWidget(lMsg);
    timer = new QTimer(this);
    timer->setInterval(stepMs);
    connect(timer, &QTimer::timeout, this, &TF_Loading::tick);
}

void TF_Loading::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // step is reset on every showing, so a reused dialog starts again from the first message.
    step = 1;
    lMsg->setText(QStringLiteral("正在装载系统......"));
    timer->start();
}

void TF_Loading::tick()
{
    // With the default 1000 ms, the first message shows at 0 s, the second at 1 s and the third at
    // 2 s, and the dialog accepts at 3 s.
    switch (step) {
    case 1:
        lMsg->setText(QStringLiteral("正在设置环境参数......"));
        step = 2;
        break;
    case 2:
        lMsg->setText(QStringLiteral("系统即将启动......"));
        step = 3;
        break;
    // Reached when step is 3, or any value other than 1 or 2; stopping first keeps a late tick
    // from calling accept twice.
    default:
        timer->stop();
        accept();
        break;
    }
}

}  // namespace app
