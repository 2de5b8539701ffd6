#pragma once

#include "textjob/ui/jobeditorpanes.h"

#include <QImage>
#include <QWidget>

class TextJob;

// The editor's drawing until the full preview is put in: a cross and the label at each line's
// position, the selected lines in red, on a scale that shows every position (at least four
// units square, y down). Picks the line whose position lies nearest to a click.
class PlainJobPreview : public QWidget, public JobPreviewPane
{
    Q_OBJECT
public:
    explicit PlainJobPreview(TextJob &job, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void SetPreviewExtents() override;
    void RedrawJobPreview() override;
    void PickNearestObject(double x, double y, bool toggle) override;
    QPointF toJobUnits(QPointF pixel) const override;
    std::optional<double> indexFixtureFlat() const override { return m_flat; }

    // An index fixture with sides flat long, as the full preview reads it from the settings.
    void setIndexFixtureFlat(std::optional<double> flat) { m_flat = flat; }
    double pixelsPerUnit() const { return m_scale; }
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TextJob &m_job;
    QImage m_image;
    double m_scale = 96;
    std::optional<double> m_flat;
};
