#pragma once
#include <QString>
#include <functional>

class QWidget;

// The redemption screens as the console opens them, each created on first
// use and kept for the rest of the run.
namespace services {

// "兑换商品" for the member; openParameters opens the system parameters (the
// link "点击这里设置" of the membership exchange). True when a redemption was
// confirmed.
bool openRedemption(QWidget *parent, const QString &hySn,
                    const std::function<void(QWidget *)> &openParameters = nullptr);

}  // namespace services
