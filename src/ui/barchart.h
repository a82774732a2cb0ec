#pragma once
#include <QString>
#include <QVector>
#include <QWidget>

class QChart;
class QGraphicsSimpleTextItem;
class QChartView;
class QImage;

// The bar chart of the statistics screens (Qt Charts): one bar per row,
// each bar in its own colour with its label and value printed on it, no
// legend, a title and a title on the value axis. It saves itself as a PNG
// and prints through the report preview.
//
//   auto *chart = new ui::BarChart(tab);
//   chart->setTitle("营业报表统计图");
//   chart->setValueAxisTitle("单位：元");
//   chart->setBars({{"2026-03-01", 1250.0}, {"2026-03-02", 980.5}});
//   chart->savePng(path);        // false when the file cannot be written
//   chart->print(this);          // the chart in the print preview
namespace ui {

struct ChartBar {
    QString label;
    double value = 0;
};

class BarChart : public QWidget {
    Q_OBJECT
public:
    explicit BarChart(QWidget *parent = nullptr);
    ~BarChart() override;

    void setTitle(const QString &title);
    QString title() const;
    void setValueAxisTitle(const QString &title);
    QString valueAxisTitle() const;

    // Replaces every bar; an empty list shows an empty chart.
    void setBars(const QVector<ChartBar> &bars);
    const QVector<ChartBar> &bars() const { return bars_; }
    // The text printed on bar i (its value), empty when there is none.
    QString valueText(int i) const;

    // The chart drawn at the given size (the widget's size when empty).
    QImage image(const QSize &size = {}) const;
    bool savePng(const QString &path) const;
    // The chart as report HTML (the picture written beside, in the temporary
    // folder) for the print preview.
    QString reportHtml() const;
    void print(QWidget *parent = nullptr) const;

    QChart *chart() const { return chart_; }
    QChartView *view() const { return view_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeValueLabels();

    QChart *chart_;
    QChartView *view_;
    QVector<ChartBar> bars_;
    QString valueAxisTitle_;
    QVector<QGraphicsSimpleTextItem *> valueLabels_;
};

// The value as printed on a bar: "1250" or "980.50".
QString chartValueText(double value);

}  // namespace ui
