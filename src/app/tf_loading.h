#pragma once
#include <QDialog>

class QLabel;
class QTimer;

namespace app {

// The loading screen: three messages, about a second each, then it closes.
class TF_Loading : public QDialog {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget *parent = nullptr, int stepMs = 1000);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tick();
    QLabel *lMsg;
    QTimer *timer;
    int step = 1;
};

}  // namespace app
