#include "ui/barchart.h"

#include "ui/report.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QFont>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStackedBarSeries>
#include <QUrl>
#include <QUuid>
#include <QValueAxis>
#include <QVBoxLayout>

namespace ui {

namespace {

// Bars of their own colour; beyond them the colours repeat.
constexpr int ColourSets = 36;

// Colours far apart on the hue circle, so neighbouring bars differ.
QColor barColour(int i)
{
    const int hue = (i * 137) % 360;
    return QColor::fromHsv(hue, 150, 220);
}

}  // namespace

QString chartValueText(double value)
{
    const qint64 whole = qRound64(value);
    if (qAbs(value - double(whole)) < 0.005) return QString::number(whole);
    return QString::number(value, 'f', 2);
}

BarChart::BarChart(QWidget *parent) : QWidget(parent), chart_(new QChart), view_(nullptr)
{
    chart_->legend()->hide();
    chart_->setAnimationOptions(QChart::NoAnimation);
    // The value axis title stands left of the axis, drawn here: the chart's
    // own vertical title is cut short beyond a few characters.
    axisTitle_ = new QGraphicsSimpleTextItem(chart_);
    axisTitle_->setRotation(-90);
    QFont titleFont = axisTitle_->font();
    titleFont.setBold(true);
    axisTitle_->setFont(titleFont);
    chart_->setMargins(QMargins(28, 10, 10, 10));
    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeValueLabels(); });
    rebuild();
}

BarChart::~BarChart() = default;

void BarChart::setTitle(const QString &title) { chart_->setTitle(title); }
QString BarChart::title() const { return chart_->title(); }

void BarChart::setValueAxisTitle(const QString &title)
{
    valueAxisTitle_ = title;
    axisTitle_->setText(title);
    placeValueLabels();
}

QString BarChart::valueAxisTitle() const { return valueAxisTitle_; }

QString BarChart::shownAxisTitle() const { return axisTitle_->text(); }

void BarChart::setBars(const QVector<ChartBar> &bars)
{
    bars_ = bars;
    rebuild();
}

QString BarChart::valueText(int i) const
{
    if (i < 0 || i >= valueLabels_.size()) return {};
    return valueLabels_[i]->text();
}

// One stacked series with a set per bar: set i holds bar i's value in
// category i and nothing elsewhere, so every bar has its own colour and
// sits centred over its label. Every set draws a bar in every category, so
// a long chart (a year by day) shares its sets: set k holds the bars k,
// k + ColourSets, ... and neighbouring bars still differ in colour, while
// the bars drawn grow with the chart's length, not with its square.
void BarChart::rebuild()
{
    chart_->removeAllSeries();
    for (QAbstractAxis *axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    auto *series = new QStackedBarSeries;
    QStringList categories;
    double top = 0;
    double bottom = 0;
    for (int i = 0; i < bars_.size(); ++i) {
        categories << bars_[i].label;
        top = qMax(top, bars_[i].value);
        bottom = qMin(bottom, bars_[i].value);
    }
    const int sets = qMin(int(bars_.size()), ColourSets);
    for (int i = 0; i < sets; ++i) {
        auto *set = new QBarSet(bars_[i].label);
        for (int c = 0; c < bars_.size(); ++c) *set << (c % ColourSets == i ? bars_[c].value : 0.0);
        set->setColor(barColour(i));
        set->setBorderColor(barColour(i).darker(130));
        set->setLabelColor(Qt::black);
        series->append(set);
    }
    series->setBarWidth(0.7);
    series->setLabelsVisible(false);
    chart_->addSeries(series);

    auto *xAxis = new QBarCategoryAxis;
    xAxis->append(categories);
    if (bars_.size() > 12) xAxis->setLabelsAngle(-60);
    chart_->addAxis(xAxis, Qt::AlignBottom);
    series->attachAxis(xAxis);

    auto *yAxis = new QValueAxis;
    yAxis->setLabelFormat(QStringLiteral("%.0f"));
    yAxis->setRange(bottom, top > 0 ? top * 1.15 : 1.0);
    yAxis->applyNiceNumbers();
    chart_->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(yAxis);

    // The value of each bar, printed on the bar itself.
    for (QGraphicsItem *item : valueLabels_) delete item;
    valueLabels_.clear();
    for (int i = 0; i < bars_.size(); ++i) {
        auto *label = new QGraphicsSimpleTextItem(chartValueText(bars_[i].value), chart_);
        label->setZValue(10);
        valueLabels_ << label;
    }
    // A new axis is laid out again, so its title gets its full room.
    if (chart_->layout()) chart_->layout()->invalidate();
    placeValueLabels();
}

void BarChart::placeValueLabels()
{
    const QRectF plot = chart_->plotArea();
    const QRectF titleBox = axisTitle_->boundingRect();
    axisTitle_->setPos(8, plot.center().y() + titleBox.width() / 2);
    for (int i = 0; i < valueLabels_.size() && i < bars_.size(); ++i) {
        QAbstractSeries *series = chart_->series().value(0);
        if (!series) return;
        const QPointF top = chart_->mapToPosition(QPointF(i, bars_[i].value), series);
        const QRectF box = valueLabels_[i]->boundingRect();
        valueLabels_[i]->setPos(top.x() - box.width() / 2, top.y() - box.height() - 2);
        // A value wider than its bar's room would cover its neighbours': the
        // bars then speak through the axis alone.
        const qreal room = chart_->plotArea().width() / qMax(1, int(bars_.size()));
        valueLabels_[i]->setVisible(box.width() <= room * 1.2);
    }
}

void BarChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeValueLabels();
}

QImage BarChart::image(const QSize &size) const
{
    const QSize target = size.isValid() ? size : (width() > 50 && height() > 50 ? this->size() : QSize(900, 500));
    const QSizeF before = chart_->size();
    auto *self = const_cast<BarChart *>(this);
    self->chart_->resize(target);
    if (self->chart_->layout()) self->chart_->layout()->activate();
    self->placeValueLabels();
    QImage picture(target, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    chart_->scene()->render(&painter, QRectF(QPointF(0, 0), target), QRectF(chart_->pos(), QSizeF(target)));
    painter.end();
    if (before != QSizeF(target)) {
        self->chart_->resize(before);
        if (self->chart_->layout()) self->chart_->layout()->activate();
        self->placeValueLabels();
    }
    return picture;
}

bool BarChart::savePng(const QString &path) const { return image().save(path, "PNG"); }

QString BarChart::reportHtml() const
{
    const QString path = QDir::temp().filePath(QStringLiteral("chart-%1.png").arg(QUuid::createUuid().toString(QUuid::Id128)));
    if (!image(QSize(1000, 560)).save(path, "PNG")) return {};
    return QStringLiteral("<html><body><p align=\"center\"><img src=\"%1\" width=\"640\"></p></body></html>")
        .arg(QUrl::fromLocalFile(path).toString().toHtmlEscaped());
}

void BarChart::print(QWidget *parent) const
{
    const QString html = reportHtml();
    if (!html.isEmpty()) ReportPreview::show(html, parent);
}

}  // namespace ui
