#pragma once

#include <QImage>
#include <QWidget>

// A question diagram shown stretched to the widget's size; a double tap (a double click with the
// mouse) is announced.
class QuizDiagramView : public QWidget
{
    Q_OBJECT
public:
    explicit QuizDiagramView(const QImage &image, QWidget *parent = nullptr);

    const QImage &image() const { return _image; }
    // The diagram's own size before any fitting.
    QSize naturalSize() const { return _image.size(); }

signals:
    void doubleTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage _image;
};
